// The creation functions of the five upload strategies, one per run method
// of the uploader. Each returns null when the strategy cannot be allocated
// or is not available; the constructors' exceptions propagate.
#pragma once

#include <memory>

#include "uploader/UploadStrategy.h"

class CUploadOwner;

std::unique_ptr<CUploadStrategy> CreateFileUploadStrategy(CUploadOwner* aOwner);
std::unique_ptr<CUploadStrategy> CreateTransloadStrategy(CUploadOwner* aOwner);
std::unique_ptr<CUploadStrategy> CreateSlideShowStrategy(CUploadOwner* aOwner);
std::unique_ptr<CUploadStrategy> CreatePostToBlogStrategy(CUploadOwner* aOwner);
std::unique_ptr<CUploadStrategy> CreateQueueStrategy(CUploadOwner* aOwner);
