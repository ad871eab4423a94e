// The capture of an image shown in a page: the browser copies the image to
// the clipboard, the clipboard's bitmap is saved in the capture folder inside
// the temporary folder (as JPEG when both sides exceed 100 pixels, else as
// BMP), and the address is replaced by the file URL of the saved file.
#pragma once

#include <string>

#include "platform/nsISupports.h"

// aContentViewer (nsIContentViewerEdit) copies the image that aXulDocument
// (nsIDOMXULDocument) names as its popup node; aImageNode (nsIDOMNode, and
// nsIDOMHTMLImageElement for the name) is that image. On success aUrl
// becomes "file:///" + the saved path; on any failure it keeps its value.
// The clipboard is emptied first and holds the copied image afterwards.
// Raises std::bad_alloc.
void CaptureImage(nsISupports* aContentViewer, nsISupports* aXulDocument,
                  nsISupports* aImageNode, std::wstring& aUrl);
