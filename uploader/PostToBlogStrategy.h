// Uploads one image as the transload strategy does, then opens the
// service's blog-posting page for it.
#pragma once

#include "uploader/TransloadStrategy.h"

class CPostToBlogStrategy : public CTransloadStrategy {
 public:
  using CTransloadStrategy::CTransloadStrategy;
  ~CPostToBlogStrategy() override;

  // Exactly one item: an array of any other length fails.
  nsresult SetItems(const VARIANT& aItems) override;
  // Opens the blog page with the image's short link once it is uploaded.
  nsresult OnAllItemsDone() override;
};
