// The receiver of an upload run's results, and its two built-in forms: the
// task that does nothing and the pair that forwards to two tasks.
#pragma once

#include <memory>
#include <vector>

#include "formats/ImageInfo.h"

class CFormSource;

class CPostUploadTask {
 public:
  virtual ~CPostUploadTask() = default;

  // After each accepted answer.
  virtual void AddItem(const CImageInfo& aItem) = 0;
  // Once at the end of the run, with every accepted record in upload order.
  virtual void SetResults(const std::vector<CImageInfo>& aResults) = 0;
  // At the end of the run: show the page aUrl.
  virtual void OpenPage(const wchar_t* aUrl) = 0;
  // At the end of the run: show aUrl reached by posting the fields that
  // aForm adds. aForm lives only during the call.
  virtual void OpenPageWithForm(const wchar_t* aUrl, CFormSource& aForm) = 0;

 protected:
  CPostUploadTask() = default;
  CPostUploadTask(const CPostUploadTask&) = default;
  CPostUploadTask& operator=(const CPostUploadTask&) = default;
};

// Every operation does nothing: where results go nowhere.
class CNullPostUploadTask final : public CPostUploadTask {
 public:
  void AddItem(const CImageInfo&) override {}
  void SetResults(const std::vector<CImageInfo>&) override {}
  void OpenPage(const wchar_t*) override {}
  void OpenPageWithForm(const wchar_t*, CFormSource&) override {}
};

// Forwards each call to the first task, then to the second, each only when
// present; whatever either throws is swallowed. Owns both.
class CPostUploadTaskPair final : public CPostUploadTask {
 public:
  CPostUploadTaskPair(std::unique_ptr<CPostUploadTask> aFirst,
                      std::unique_ptr<CPostUploadTask> aSecond)
      : mFirst(std::move(aFirst)), mSecond(std::move(aSecond)) {}

  void AddItem(const CImageInfo& aItem) override;
  void SetResults(const std::vector<CImageInfo>& aResults) override;
  void OpenPage(const wchar_t* aUrl) override;
  void OpenPageWithForm(const wchar_t* aUrl, CFormSource& aForm) override;

  CPostUploadTask* first() const { return mFirst.get(); }
  CPostUploadTask* second() const { return mSecond.get(); }

 private:
  template <class Call>
  void ForEach(const Call& aCall);

  std::unique_ptr<CPostUploadTask> mFirst;
  std::unique_ptr<CPostUploadTask> mSecond;
};
