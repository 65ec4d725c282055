// A rich edit control over Qt's rich text widget: styled text whose selection carries a font name,
// a size in points and a colour, and whose content goes in and out as paragraphs of styled spans,
// so that a caller can keep it in a file format of its own.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

struct TRichSpan {
  std::string text;  // UTF-8, no line breaks
  std::string fontName;
  double points = 0;  // 0: the control's font size
  TColor color = clBlack;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const TRichSpan&) const = default;
};
using TRichParagraph = std::vector<TRichSpan>;

class TRichEdit : public TWinControl {
 public:
  explicit TRichEdit(TWinControl* parent, const std::string& name = {});
  // The plain text, paragraphs separated by "\n".
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  void Clear();

  // Neighbouring pieces of one style are one span; an empty paragraph has no span.
  std::vector<TRichParagraph> Content() const;
  void SetContent(const std::vector<TRichParagraph>& paragraphs);

  // The control's font: the look of text typed into an empty place; loaded text keeps its own.
  void SetFont(const std::string& name, double points, TColor color);

  // Selection in characters from the start of the text (paragraph breaks count one).
  int SelStart() const;
  int SelLength() const;
  void SetSel(int start, int length);
  // Attributes at the caret, or of the selection's first character.
  std::string SelFontName() const;
  double SelSize() const;
  TColor SelColor() const;
  // Applied to the selected text (and to what is typed next at the caret).
  void SetSelFontName(const std::string& name);
  void SetSelSize(double points);
  void SetSelColor(TColor color);

  // False keeps the selection shown while the control has no focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v);

  TNotifyEvent OnChange, OnSelectionChange;

 private:
  bool hideSelection_ = true;
};

// The font families of the system, as a font list shows them.
std::vector<std::string> ScreenFontNames();
