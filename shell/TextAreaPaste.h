// Appending a link to a text area, as every paste into a page does.
#pragma once

#include <string>

class nsIDOMHTMLTextAreaElement;

// value + (separator when value is not empty) + link + separator, with the
// "thumbSeparator" preference read anew (a line feed when unreadable). A text
// area whose value cannot be read or written stays as it is.
void AppendLinkToTextArea(nsIDOMHTMLTextAreaElement* aTextArea, const std::wstring& aLink);
