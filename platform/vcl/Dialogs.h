// File, folder, colour and font pickers. Execute runs through the modal driver and returns true when
// the user chose something.
#pragma once
#include "platform/vcl/Classes.h"

enum : unsigned {
  ofOverwritePrompt = 1, ofAllowMultiSelect = 2, ofFileMustExist = 4, ofPathMustExist = 8,
};

// Filter: pairs "description|patterns" joined by "|", patterns separated by ";"
// ("Pictures (*.bmp;*.jpg)|*.bmp;*.jpg|All files|*.*"). FilterIndex counts from 1.
class TFileDialogBase : public TComponent {
 public:
  std::string Filter;
  int FilterIndex = 1;
  std::string FileName;  // in: proposed name; out: chosen path
  std::string InitialDir;
  std::string Title;
  std::string DefaultExt;  // without the dot; added to a chosen name without extension
  unsigned Options = 0;
  TStringList Files;  // every chosen path (several with ofAllowMultiSelect)

  struct FilterEntry {
    std::string description;
    std::vector<std::string> patterns;
  };
  std::vector<FilterEntry> ParsedFilter() const;
  // The chosen name completed with DefaultExt, or the extension of the chosen filter.
  std::string WithExtension(const std::string& path) const;

 protected:
  using TComponent::TComponent;
};

class TOpenDialog : public TFileDialogBase {
 public:
  explicit TOpenDialog(TComponent* owner = nullptr, const std::string& name = {});
  bool Execute();
};

class TSaveDialog : public TFileDialogBase {
 public:
  explicit TSaveDialog(TComponent* owner = nullptr, const std::string& name = {});
  bool Execute();
};

// Picks a folder; Directory is the proposed start and, after Execute, the choice (no trailing "/").
class TFolderDialog : public TComponent {
 public:
  explicit TFolderDialog(TComponent* owner = nullptr, const std::string& name = {});
  std::string Title;
  std::string Directory;
  bool Execute();
};

// Shows the folder picker; true and `folder` set when one was chosen.
bool SelectDirectory(const std::string& title, const std::string& start, std::string& folder);

class TColorDialog : public TComponent {
 public:
  explicit TColorDialog(TComponent* owner = nullptr, const std::string& name = {});
  TColor Color = clBlack;
  bool Execute();
};

// Picks a font: Font is the proposed one and, after Execute, the choice.
class TFontDialog : public TComponent {
 public:
  explicit TFontDialog(TComponent* owner = nullptr, const std::string& name = {});
  TFont Font;
  bool Execute();
};
