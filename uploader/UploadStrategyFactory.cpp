/*
 * Makes each concrete upload strategy through one shared template and hands it back as an owned
 * base-class pointer, so that callers need none of the concrete headers.
 */
#include "uploader/UploadStrategyFactory.h"

#include <new>

#include "uploader/FileUploadStrategy.h"
#include "uploader/PostToBlogStrategy.h"
#include "uploader/QueueStrategy.h"
#include "uploader/SlideShowStrategy.h"
#include "uploader/TransloadStrategy.h"

namespace {

template <class Strategy>
std::unique_ptr<CUploadStrategy> Make(CUploadOwner* aOwner) {
  // The nothrow form gives null when the object's own memory cannot be had; if the constructor
  // throws, that memory is freed before the exception passes on.
  return std::unique_ptr<CUploadStrategy>(new (std::nothrow) Strategy(aOwner));
}

}  // namespace

std::unique_ptr<CUploadStrategy> CreateFileUploadStrategy(CUploadOwner* aOwner) {
  return Make<CFileUploadStrategy>(aOwner);
}

std::unique_ptr<CUploadStrategy> CreateTransloadStrategy(CUploadOwner* aOwner) {
  return Make<CTransloadStrategy>(aOwner);
}

std::unique_ptr<CUploadStrategy> CreateSlideShowStrategy(CUploadOwner* aOwner) {
  return Make<CSlideShowStrategy>(aOwner);
}

std::unique_ptr<CUploadStrategy> CreatePostToBlogStrategy(CUploadOwner* aOwner) {
  return Make<CPostToBlogStrategy>(aOwner);
}

std::unique_ptr<CUploadStrategy> CreateQueueStrategy(CUploadOwner* aOwner) {
  return Make<CQueueStrategy>(aOwner);
}
