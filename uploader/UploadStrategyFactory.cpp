#include "uploader/UploadStrategyFactory.h"

#include <new>

#include "uploader/FileUploadStrategy.h"

std::unique_ptr<CUploadStrategy> CreateFileUploadStrategy(CUploadOwner* aOwner) {
  return std::unique_ptr<CUploadStrategy>(new (std::nothrow) CFileUploadStrategy(aOwner));
}

// Not built yet: the owner treats null as "not available".
std::unique_ptr<CUploadStrategy> CreateTransloadStrategy(CUploadOwner*) { return nullptr; }

// Not built yet: the owner treats null as "not available".
std::unique_ptr<CUploadStrategy> CreateSlideShowStrategy(CUploadOwner*) { return nullptr; }

// Not built yet: the owner treats null as "not available".
std::unique_ptr<CUploadStrategy> CreatePostToBlogStrategy(CUploadOwner*) { return nullptr; }

// Not built yet: the owner treats null as "not available".
std::unique_ptr<CUploadStrategy> CreateQueueStrategy(CUploadOwner*) { return nullptr; }
