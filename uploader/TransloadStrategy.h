// Uploads images given by address: the service fetches a web URL itself,
// while a "file:///" URL is sent as a file upload. Temporary captures among
// the file URLs are deleted once their upload is done or skipped. The parent
// of the slideshow, tag queue and blog strategies.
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

  // Deletes the current item's file when it is a file URL of a regular file
  // inside the temporary folder; a failure to delete is ignored.
  void DeleteTempCapture();
  // Whether aText (a path, or a file URL's decoded path) names a file inside
  // the temporary folder once made absolute and normalised.
  static bool IsInTempFolder(const std::string& aText);

 protected:
  std::optional<std::wstring> mTransloadUrl;
};
