// Opens the service's pages in a browser window that the toolbar's scripts
// create: the page itself, or the page reached by posting a form (for a
// slideshow, after creating the slideshow on the service).
#pragma once

#include <string>

#include "idl/nsIWebNavRequestor.h"
#include "platform/ComPtr.h"
#include "shell/PageTaskBase.h"

class CHttpPoster;
class CMultipartForm;

class CBrowserWindowTask final : public CPageTaskBase {
 public:
  // aPoster (not owned, may be null) makes the slideshow-creation request.
  // Creates the requestor through the host's component manager.
  explicit CBrowserWindowTask(CHttpPoster* aPoster);
  ~CBrowserWindowTask() override;

  void AddItem(const CImageInfo&) override {}
  void SetResults(const std::vector<CImageInfo>&) override {}
  void OpenPage(const wchar_t* aUrl) override;
  void OpenPageWithForm(const wchar_t* aUrl, CFormSource& aSource) override;

  nsIWebNavRequestor* requestor() const { return mRequestor.Get(); }

 private:
  // Asks the scripts for a window; they hand the requestor its navigation.
  void AnnounceWindow();
  // Loads aUrl into the window with aForm's body and header text.
  void PostFormIntoWindow(const std::wstring& aUrl, const CMultipartForm& aForm);
  // Creates a slideshow on the service; false when the user gave up.
  bool CreateSlideshow(std::string& aId, std::string& aAuthKey);

  CHttpPoster* mPoster;
  ComPtr<nsIWebNavRequestor> mRequestor;
};

// The server that holds a slideshow: the part of its id ("imgN/code")
// before the first "/"; empty when there is no "/" or nothing before it.
std::string SlideshowServerName(const std::string& aId);
// aTemplate with every "www" replaced by aServerName.
std::string ReplaceWwwLabel(const std::string& aTemplate, const std::string& aServerName);
