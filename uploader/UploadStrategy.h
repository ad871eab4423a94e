// The base of the upload strategies: the items and options of one run and
// the loop that posts the items one at a time and hands the answers on.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/nscore.h"
#include "uploader/PostUploadTask.h"

class CHttpPoster;
class CMultipartForm;
class CUploadOwner;
class nsIInputStream;

// The client identification sent as "toolbar" with every upload.
constexpr char kToolbarClientId[] = "FFTavloraToolbar-1.0.0.20";
// The resize text sent when a choice names no size.
constexpr char kResampleSpec[] = "resample";
// Characters a resize text keeps at most.
constexpr std::size_t kMaxResizeSpecLength = 127;

class CUploadStrategy {
 public:
  // Reads the "resize" and "publicStatus" preferences; aOwner is not owned.
  explicit CUploadStrategy(CUploadOwner* aOwner);
  CUploadStrategy(const CUploadStrategy&) = delete;
  CUploadStrategy& operator=(const CUploadStrategy&) = delete;

  // The virtual operations, in the order all strategies share.
  virtual ~CUploadStrategy();
  // items[aIndex]; std::invalid_argument outside the list.
  virtual const std::string& GetItem(int aIndex) const;
  virtual const std::string& GetCurrentItem() const;
  // tags[aIndex]; empty outside the tag list.
  virtual std::string GetItemTags(int aIndex) const;
  virtual std::string GetCurrentTags() const;
  virtual int GetItemCount() const;
  // Non-zero when the item must not be posted.
  virtual int IsItemRejected(const std::string& aItem);
  virtual int IsCurrentItemRejected();
  // Builds and posts the form of the current item: NS_OK once the request
  // has started, NS_ERROR_FAILURE otherwise.
  virtual nsresult PostCurrentItem();
  // Posts the next acceptable item: 0 when one is in flight; otherwise the
  // owner is told that the run finished and the result is NS_ERROR_FAILURE.
  virtual nsresult AdvanceToNextItem();
  // A VT_BSTR (even empty) turns resizing on with that choice; anything else
  // turns it off.
  virtual void SetResize(const VARIANT& aResize);
  // The text before " (", or "resample" when that is no "WxH" size.
  virtual void SetResizeSpec(const std::string& aChoice);
  // Items, then public flag, resize and tags. Non-zero: the run must not
  // start (positive: nothing to upload; a failure code: an error).
  virtual nsresult Init(const VARIANT& aItems, const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                        const VARIANT& aTags);
  virtual std::wstring GetEndpointUrl() = 0;
  virtual nsresult OnAllItemsDone();
  // 1 refuses the user's cancel.
  virtual int QueryCancel();
  // One whole answer of the service. Never throws.
  virtual nsresult OnResponse(nsIInputStream* aStream);
  virtual void OnItemUploaded();
  virtual void OnItemSkipped();
  // The request ended with a transport failure: 1 when the run stops there,
  // 0 when a request is in flight again. Never throws.
  virtual int OnRequestFailed();
  virtual nsresult SetOption(const wchar_t* aName, const VARIANT& aValue);
  // A BSTR or a vector of BSTR; E_INVALIDARG for anything else.
  virtual nsresult SetItems(const VARIANT& aItems);
  virtual nsresult PrepareCurrentItem();
  // The common fields: toolbar, public, xml, [tags], [optimage, optsize].
  virtual nsresult FillForm(CMultipartForm& aForm);
  virtual bool IsResizeOn() const;
  // Public only for -1 (VARIANT_TRUE).
  virtual void SetPublic(VARIANT_BOOL aIsPublic);
  // One text for every item, or a vector cut or padded to the item count.
  // Set the items first.
  virtual void SetTags(const VARIANT& aTags);

  // Destroys the current task and keeps aTask; null installs a null task.
  void SetPostTask(std::unique_ptr<CPostUploadTask> aTask);

  CPostUploadTask* postTask() const { return mPostTask.get(); }
  const std::string& resizeSpec() const { return mResizeSpec; }
  bool isPublic() const { return mIsPublic; }
  int currentIndex() const { return mCurrentIndex; }
  int uploadedCount() const { return mUploadedCount; }
  const std::vector<std::string>& items() const { return mItems; }
  const std::vector<std::string>& tags() const { return mTags; }

 protected:
  // Called by AdvanceToNextItem when the items are used up and the run is
  // not aborted: true when further items were loaded, currentIndex then
  // standing before the first of them. None by default.
  virtual bool LoadMoreItems();

  // The run stops without delivering anything: the owner hears that it is
  // finished and the progress window is hidden.
  void StopRun();
  // The owner of the strategies' message boxes: the progress window, or
  // none.
  HWND MessageBoxOwner() const;

  CUploadOwner* mOwner;
  std::unique_ptr<CPostUploadTask> mPostTask;
  CHttpPoster* mPoster = nullptr;
  bool mResizeOn = false;
  std::string mResizeSpec;
  bool mIsPublic = true;
  int mCurrentIndex = -1;
  int mUploadedCount = 0;
  std::vector<std::string> mItems;
  std::vector<std::string> mTags;
};
