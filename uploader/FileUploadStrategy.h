// Uploads local image files, one request per file: the common fields, the
// size-bar switch and the file itself. Also the parent of the strategies
// that transload, build slideshows, queue tagged uploads and post to blogs,
// so it holds what they share: the record of the item in flight, the
// accepted results, the file check, the error boxes and the answer reader.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/ImageInfo.h"
#include "resources/uploader_ids.h"
#include "uploader/FormSource.h"
#include "uploader/UploadStrategy.h"

class CFileUploadStrategy : public CUploadStrategy {
 public:
  // The base construction, then "sizeOnThumb" and the upload endpoint.
  explicit CFileUploadStrategy(CUploadOwner* aOwner);
  ~CFileUploadStrategy() override;

  int IsItemRejected(const std::string& aItem) override;
  std::wstring GetEndpointUrl() override;
  // Hands the results to the post task and picks the page to show.
  nsresult OnAllItemsDone() override;
  // Records an accepted answer and posts the next item, or asks the user
  // to retry, skip or stop. Never throws.
  nsresult OnResponse(nsIInputStream* aStream) override;
  void OnItemUploaded() override;
  // Asks the user to retry, skip or stop. Never throws.
  int OnRequestFailed() override;
  // "remove_size_bar": VT_BOOL (-1 on); any other type fails; empty keeps.
  nsresult SetOption(const wchar_t* aName, const VARIANT& aValue) override;
  // The base SetItems, then the refused-files dialog when the check refuses
  // any file: 1 (no run) on Cancel or when every file is refused.
  nsresult SetItems(const VARIANT& aItems) override;
  nsresult PrepareCurrentItem() override;
  // The common fields, [rembar], then the file as "fileupload".
  nsresult FillForm(CMultipartForm& aForm) override;

  // The operations this class adds, shared by the strategies derived from it.
  // 0 valid, 1 unsupported type, 2 too big.
  virtual int ValidateItem(const std::string& aItem);
  virtual int ValidateCurrentItem();
  virtual int CountInvalidItems();
  // Opens aPath (asking to retry while it cannot be opened) and adds it as
  // the "fileupload" part; NS_ERROR_FAILURE when it was skipped or the run
  // cancelled.
  virtual nsresult AddFilePart(const std::string& aPath, CMultipartForm& aForm);
  // The upload error box: IDYES, IDNO or IDCANCEL.
  virtual int AskRetry();
  // Reads the answer into the current record; true when it holds an image
  // link, and the record is then appended to the results.
  virtual bool ReadResponse(nsIInputStream* aStream);

  const CImageInfo& currentRecord() const { return mCurrentRecord; }
  const std::vector<CImageInfo>& results() const { return mResults; }
  bool removeSizeBar() const { return mRemoveSizeBar; }

 protected:
  // The "id" form of the toolbar pictures page: one "id[]" field per result,
  // its short link, in upload order.
  class CIdFormSource final : public CFormSource {
   public:
    explicit CIdFormSource(const CFileUploadStrategy& aStrategy) : mStrategy(aStrategy) {}
    bool AddFields(CMultipartForm& aForm) override;

   private:
    const CFileUploadStrategy& mStrategy;
  };

  // A message box owned by the progress window with the string aFormatId,
  // its "%s" replaced by aSubject, under the caption aCaptionId.
  int ShowUploadError(unsigned aFormatId, const std::string& aSubject, unsigned aType,
                      unsigned aCaptionId = IDS_UPLOAD_ERROR) const;

  CImageInfo mCurrentRecord;
  std::vector<CImageInfo> mResults;
  bool mRemoveSizeBar = false;
  std::optional<std::wstring> mUploadUrl;
};
