/*
 * Passes each call to both tasks through one helper that isolates their failures.
 */
#include "uploader/PostUploadTask.h"

// The template can be defined here because it is private and its callers are all in this source
// file. The try block sits inside the loop, so the second task is still reached after the first
// throws.
template <class Call>
void CPostUploadTaskPair::ForEach(const Call& aCall) {
  for (CPostUploadTask* task : {mFirst.get(), mSecond.get()}) {
    if (!task) continue;
    try {
      aCall(*task);
    } catch (...) {
      // A task's failure must not stop the other task or the run.
    }
  }
}

void CPostUploadTaskPair::AddItem(const CImageInfo& aItem) {
  ForEach([&](CPostUploadTask& aTask) { aTask.AddItem(aItem); });
}

void CPostUploadTaskPair::SetResults(const std::vector<CImageInfo>& aResults) {
  ForEach([&](CPostUploadTask& aTask) { aTask.SetResults(aResults); });
}

void CPostUploadTaskPair::OpenPage(const wchar_t* aUrl) {
  ForEach([&](CPostUploadTask& aTask) { aTask.OpenPage(aUrl); });
}

void CPostUploadTaskPair::OpenPageWithForm(const wchar_t* aUrl, CFormSource& aForm) {
  ForEach([&](CPostUploadTask& aTask) { aTask.OpenPageWithForm(aUrl, aForm); });
}
