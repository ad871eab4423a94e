// Uploads images given by address: the service fetches a web URL itself,
// while a "file:///" URL is sent as a file upload. The module's own captures
// among the file URLs are deleted once their upload is done or skipped; every
// other local file is kept. The parent of the slideshow, tag queue and blog
// strategies.
#pragma once

#include <optional>
#include <string>

#include "uploader/FileUploadStrategy.h"

class CTransloadStrategy : public CFileUploadStrategy {
 public:
  // The file strategy's construction, then the transload endpoint.
  explicit CTransloadStrategy(CUploadOwner* aOwner);
  ~CTransloadStrategy() override;

  // The file-upload endpoint for a file URL, the transload endpoint else.
  std::wstring GetEndpointUrl() override;
  // The base list, without the file check and its dialog.
  nsresult SetItems(const VARIANT& aItems) override;
  // The common fields, [rembar], then "url" or the file part of a file URL.
  nsresult FillForm(CMultipartForm& aForm) override;
  // No item is refused before the run: the service's answer decides.
  int ValidateItem(const std::string& aItem) override;
  void OnItemUploaded() override;
  void OnItemSkipped() override;
  // The transload error box: IDYES, IDNO or IDCANCEL.
  int AskRetry() override;

  // Deletes the current item's file when it is one of the module's own
  // captures (a regular file right inside the capture folder of the
  // temporary folder); any other file stays. A failure to delete is ignored.
  void DeleteTempCapture();
  // Whether aText (a path, or a file URL naming it) is such a capture.
  static bool IsTempCapture(const std::string& aText);

 protected:
  std::optional<std::wstring> mTransloadUrl;
};
