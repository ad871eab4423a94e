/*
 * Rebuilds the area's whole text in memory and writes it back with one SetValue call.
 */
#include "shell/TextAreaPaste.h"

#include "formats/AnsiText.h"
#include "platform/nsIDOMHTMLTextAreaElement.h"
#include "platform/nsStringAPI.h"
#include "shell/ToolbarSettings.h"

void AppendLinkToTextArea(nsIDOMHTMLTextAreaElement* aTextArea, const std::wstring& aLink) {
  if (!aTextArea) return;
  nsStringContainer value;
  if (NS_FAILED(aTextArea->GetValue(value))) return;
  std::wstring separator = AnsiToWide(CToolbarSettings::PreferencesOnly().readThumbSeparator());
  std::wstring text = value.Str();
  // With a line feed as separator, pasting "a" and then "b" into an empty area gives "a\n\nb\n".
  if (!text.empty()) text += separator;
  text += aLink;
  text += separator;
  aTextArea->SetValue(nsStringContainer(text));
}
