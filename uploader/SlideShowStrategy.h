// Makes a slideshow out of several images: local files and foreign image
// URLs are uploaded as by the transload strategy, images already on the
// service are taken as they are, and then the post task opens the service's
// import page with a form that lists the images and the show's options.
#pragma once

#include <optional>
#include <string>

#include "uploader/TransloadStrategy.h"

class CSlideShowStrategy : public CTransloadStrategy {
 public:
  // The transload construction, then the import page.
  explicit CSlideShowStrategy(CUploadOwner* aOwner);
  ~CSlideShowStrategy() override;

  // The public flag and the resize choice first, since a slideshow of
  // images that are all hosted is delivered from within SetItems; then the
  // base Init.
  nsresult Init(const VARIANT& aItems, const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                const VARIANT& aTags) override;
  // "effect" and "background": a BSTR, kept to 127 characters; an empty
  // VARIANT keeps the value; any other type fails. Then the parent's.
  nsresult SetOption(const wchar_t* aName, const VARIANT& aValue) override;
  // The base list. When every item is already hosted, the slideshow is
  // delivered at once and the result is 1: nothing to upload.
  nsresult SetItems(const VARIANT& aItems) override;
  // 1 for an item already on the service: it is recorded, not posted.
  int IsItemRejected(const std::string& aItem) override;
  void OnItemSkipped() override;
  // The transload form, then "class" = "s".
  nsresult FillForm(CMultipartForm& aForm) override;
  // Slideshow images are never resized on upload.
  bool IsResizeOn() const override;
  // Opens the import page with the slideshow form when any image is hosted.
  nsresult OnAllItemsDone() override;

  // Records an image already on the service without a request.
  void AddHostedItem(const std::string& aItem);
  // The size of the show: "320x240", "426x320" or "640x480".
  std::string GetSlideshowSize() const;

  const std::string& effect() const { return mEffect; }
  const std::string& background() const { return mBackground; }

 private:
  // The import form: "url[]" per image, public, finalize, optsize,
  // [fadein], [background].
  class CSlideshowFormSource final : public CFormSource {
   public:
    explicit CSlideshowFormSource(const CSlideShowStrategy& aStrategy) : mStrategy(aStrategy) {}
    bool AddFields(CMultipartForm& aForm) override;

   private:
    const CSlideShowStrategy& mStrategy;
  };

  // Not a file URL, and an address of the service.
  static bool IsHosted(const std::string& aItem);

  std::string mEffect;
  std::string mBackground;
  std::optional<std::wstring> mImportUrl;
};
