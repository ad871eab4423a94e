/*
 * Supplies the uploader call of each command to RunUploaderCommand, which prepares the items,
 * makes the uploader and calls back. Item lists and option texts are packed into temporary
 * variants that live until the uploader's method returns. A failed allocation while packing is
 * thrown as bad_alloc, which RunUploaderCommand turns into a result code.
 */
#include "host/cli/UploaderCommands.h"

#include <new>

#include "host/cli/CliContext.h"
#include "host/cli/UploaderRun.h"
#include "host/runtime/Utf8.h"
#include "win/ScopedSafeArray.h"

namespace {

// A VT_ARRAY | VT_BSTR vector, lower bound 0.
win::ScopedVariant TextListVariant(const std::vector<std::wstring>& aTexts) {
  win::ScopedSafeArray array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(aTexts.size())));
  if (!array) throw std::bad_alloc();
  {
    // The inner block ends the lock before the array is handed on, since a locked SAFEARRAY cannot
    // be destroyed.
    win::ScopedSafeArrayLock data(array.Get());
    if (FAILED(data.Result())) throw std::bad_alloc();
    BSTR* elements = data.DataAs<BSTR>();
    for (size_t i = 0; i < aTexts.size(); ++i) {
      // An empty text still gives a non-null BSTR of length 0, so null means that memory ran out.
      // The length is passed explicitly, which keeps embedded nulls.
      elements[i] = SysAllocStringLen(aTexts[i].data(), static_cast<UINT>(aTexts[i].size()));
      if (!elements[i]) throw std::bad_alloc();
    }
  }
  return win::ScopedVariant::FromArray(array.Take(), VT_BSTR);
}

// An option not given becomes the same default variant that the calls pass for arguments they
// leave out, not an empty string.
win::ScopedVariant TextOrEmpty(const std::string& aText) {
  return aText.empty() ? win::ScopedVariant() : win::ScopedVariant::FromText(Utf8ToWide(aText));
}

}  // namespace

int RunTransloadCommand(const std::vector<std::string>& aArguments) {
  return RunUploaderCommand(aArguments, [](nsIFileUploader* aUploader, nsIToolbarService* aToolbar,
                                           const std::vector<std::wstring>& aItems) {
    return aUploader->TransloadUrls(TextListVariant(aItems).Get(), win::ScopedVariant().Get(),
                                    PublicStatus(aToolbar), win::ScopedVariant().Get(),
                                    win::ScopedVariant().Get());
  });
}

int RunSlideshowCommand(const std::vector<std::string>& aArguments) {
  return RunUploaderCommand(aArguments, [](nsIFileUploader* aUploader, nsIToolbarService* aToolbar,
                                           const std::vector<std::wstring>& aItems) {
    // Read inside the lambda because UploaderCall is a plain function pointer, to which a lambda
    // with captures does not convert.
    const CliOptions& options = Cli().options;
    return aUploader->CreateSlideshow(
        TextListVariant(aItems).Get(), TextOrEmpty(options.size).Get(), PublicStatus(aToolbar),
        win::ScopedVariant().Get(), TextOrEmpty(options.effect).Get(),
        TextOrEmpty(options.background).Get());
  });
}

int RunBlogCommand(const std::vector<std::string>& aArguments) {
  return RunUploaderCommand(aArguments, [](nsIFileUploader* aUploader, nsIToolbarService* aToolbar,
                                           const std::vector<std::wstring>& aItems) {
    // Only the first item is used; RunUploaderCommand returns early when the prepared list is
    // empty.
    return aUploader->PostToBlog(win::ScopedVariant::FromText(aItems.at(0)).Get(),
                                 win::ScopedVariant().Get(), PublicStatus(aToolbar),
                                 win::ScopedVariant().Get(), win::ScopedVariant().Get());
  });
}
