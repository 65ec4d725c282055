// The rule editor window: one rule composed in the upper half (the working rule), the rule list
// in the lower half, and the list written to or read from TarnProcess.bin. The standalone
// program and the editor's dialog are the same form; the dialog's kind sets its differences
// (its texts and list lines, the project's Tarn_Res folder as the file's place, no dynamic
// protocol).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/core/GenericList.h"
#include "shared/rules/RuleFile.h"

enum class TRuleBoardKind { Standalone, Embedded };

class TProtocolCon : public TForm {
 public:
  explicit TProtocolCon(TComponent* owner, TRuleBoardKind kind = TRuleBoardKind::Embedded);
  ~TProtocolCon() override;

  TRuleBoardKind Kind() const { return kind_; }
  static constexpr int kStandaloneWidth = 758;

  // ---- Trigger
  TRadioButton* RadioButton7;  // condition
  TRadioButton* RadioButton8;  // timer
  TPageControl* PageControl1;
  TTabSheet* TabSheet1;
  TTabSheet* TabSheet2;
  TLabel* Label1;
  TEdit* Edit1;          // address (hex)
  TComboBox* ComboBox1;  // operator
  TCheckBox* CheckBox1;  // value is an address
  TCheckBox* CheckBox2;  // text comparison
  TEdit* Edit2;          // value
  TLabel* Label2;
  TEdit* Edit8;          // width
  TRadioButton* RadioButton9;   // static timer
  TRadioButton* RadioButton10;  // dynamic timer
  TEdit* Edit10;  // year .. second, static
  TEdit* Edit18;
  TEdit* Edit19;
  TEdit* Edit20;
  TEdit* Edit21;
  TEdit* Edit22;
  TEdit* Edit11;  // year .. second addresses, dynamic
  TEdit* Edit12;
  TEdit* Edit13;
  TEdit* Edit14;
  TEdit* Edit15;
  TEdit* Edit16;
  TLabel* Label3;
  TEdit* Edit17;  // trigger address
  TLabel* Label4;
  TComboBox* ComboBox4;  // repeat
  TLabel* Label10;
  TLabel* Label11;
  // ---- Action
  TPanel* Panel1;  // the action selector ("Panel3" in the editor's dialog)
  TRadioButton* RadioButton11;
  TRadioButton* RadioButton12;
  TRadioButton* RadioButton13;
  TRadioButton* RadioButton14;
  TComboBox* ComboBox3;  // logic operator
  TCheckBox* CheckBox3;  // this page only
  TEdit* Edit7;          // page
  TPageControl* PageControl2;
  TTabSheet* TabSheet3;
  TTabSheet* TabSheet4;
  TTabSheet* TabSheet5;
  TTabSheet* TabSheet6;  // standalone only
  TRadioButton* RadioButton1;  // variable
  TRadioButton* RadioButton2;  // system parameter
  TLabel* Label5;
  TEdit* Edit3;          // target
  TCheckBox* CheckBox4;  // text assignment
  TLabel* Label6;
  TEdit* Edit4;          // value
  TLabel* Label7;
  TEdit* Edit9;          // byte length
  TLabel* Label12;       // note (standalone)
  TRadioButton* RadioButton3;  // static protocol
  TRadioButton* RadioButton4;  // dynamic protocol
  TLabel* Label8;
  TEdit* Edit5;  // text to send
  TPanel* Panel2;
  TRadioButton* RadioButton5;  // characters
  TRadioButton* RadioButton6;  // hex
  TCheckBox* CheckBox5;        // send once
  TLabel* Label13;
  TEdit* Edit23;  // send address (standalone)
  TLabel* Label14;
  TEdit* Edit24;  // data length (standalone)
  TLabel* Label15;
  TLabel* Label16;
  TLabel* Label9;
  TEdit* Edit6;  // page to show
  // ---- List
  TLabel* Label17;
  TListBox* ListBox1;
  TButton* Button1;  // add
  TButton* Button7;  // modify
  TButton* Button2;  // delete
  TButton* Button3;  // up
  TButton* Button4;  // down
  TButton* Button5;  // write file
  TButton* Button6;  // load file

  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void Button1Click(TObject* sender);
  void Button7Click(TObject* sender);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void Button4Click(TObject* sender);
  void Button5Click(TObject* sender);
  void Button6Click(TObject* sender);
  void ListBox1Click(TObject* sender);

  // The list line of a rule.
  std::string DescribeRule(const tarn::ProcessRule& rule) const;

  // The working rule, as the boxes have set it.
  const tarn::RuleCondition& WorkingCondition() const { return cond_; }
  const tarn::RuleAssign& WorkingAssign() const { return assign_; }
  const tarn::RuleSend& WorkingSend() const { return send_; }
  const tarn::RuleCommand& WorkingCommand() const { return command_; }
  // The rule list (null until the first add or load, null again after its last delete).
  GenericList RuleList() const { return rules_; }
  int RuleCount() const { return ListCount(rules_); }
  const tarn::ProcessRule* Rule(int i) const {
    return static_cast<const tarn::ProcessRule*>(ListGet(rules_, i));
  }

 private:
  enum class BoxMode { Hex, Number, Text };
  struct Box {
    TEdit* edit;
    BoxMode mode;
    int limit;
    std::function<void(const std::string&)> store;
    std::function<void()> emptied;
  };
  void Bind(TEdit* edit, BoxMode mode, int limit, std::function<void(const std::string&)> store,
            std::function<void()> emptied = {});
  void SetMode(TEdit* edit, BoxMode mode, int limit);
  void BoxChange(TEdit* edit);
  void Choose(TRadioButton* button);
  void ChooseTrigger(int kind, bool activate);
  void ChooseAction(int type);
  void SetValueBoxMode();
  void ClearRuleFields();
  void ShowRuleCondition(const tarn::RuleCondition& c);
  void StoreSendText(const std::string& utf8);
  void ShowNote(const std::string& text, const std::string& caption);
  // A note in Chinese, or in English inside the editor set to English.
  void ShowNote2(const std::string& chinese, const std::string& english);
  bool Embedded() const { return kind_ == TRuleBoardKind::Embedded; }
  bool AskReplaceRuleFile();
  void BuildWindow();

  TRuleBoardKind kind_;
  tarn::RuleCondition cond_{};
  tarn::RuleAssign assign_{};
  tarn::RuleSend send_{};
  tarn::RuleCommand command_{};
  GenericList rules_ = nullptr;
  std::string knownRuleFile_;  // the rule file this dialog last read or wrote (resolved path)
  std::vector<Box> boxes_;
};

extern TProtocolCon* ProtocolCon;
