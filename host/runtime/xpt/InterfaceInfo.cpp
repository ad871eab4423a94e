#include "host/runtime/xpt/InterfaceInfo.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "host/runtime/Utf8.h"
#include "win/ScopedHandle.h"

namespace xpt {

namespace {

constexpr nsIID kSupportsIID = {0x00000000, 0x0000, 0x0000,
                                {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

Type Simple(Tag aTag, uint8_t aFlags = 0) {
  Type type;
  type.tag = aTag;
  type.flags = aFlags;
  return type;
}

Param MakeParam(uint8_t aFlags, Type aType) {
  Param param;
  param.flags = aFlags;
  param.type = std::move(aType);
  return param;
}

bool ReadWholeFile(const std::wstring& aPath, std::vector<uint8_t>& aBytes) {
  win::ScopedHandle file(CreateFileW(aPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 64 * 1024 * 1024) return false;
  aBytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  return aBytes.empty() ||
         (ReadFile(file.Get(), aBytes.data(), static_cast<DWORD>(aBytes.size()), &read, nullptr) &&
          read == aBytes.size());
}

}  // namespace

// nsISupports as the runtime's own typelib describes it.
InterfaceInfoService::InterfaceInfoService() {
  auto supports = std::make_unique<InterfaceInfo>();
  supports->mName = "nsISupports";
  supports->mIID = kSupportsIID;
  supports->mFile = "(built in)";
  supports->mBuiltIn = true;
  supports->mFlags = kInterfaceScriptable;
  supports->mRoot = true;
  supports->mReferences.push_back({"nsISupports", kSupportsIID});
  Method query;
  query.name = "QueryInterface";
  query.params.push_back(MakeParam(kParamIn, Simple(Tag::kIID, kTypePointer | kTypeReference)));
  Type result = Simple(Tag::kInterfaceIs, kTypePointer);
  result.argument = 0;
  query.params.push_back(MakeParam(kParamOut | kParamRetval, result));
  query.result = MakeParam(0, Simple(Tag::kUint32));
  supports->mMethods.push_back(query);
  for (const char* name : {"AddRef", "Release"}) {
    Method count;
    count.name = name;
    count.flags = kMethodNotXPCOM;
    count.result = MakeParam(kParamRetval, Simple(Tag::kUint32));
    supports->mMethods.push_back(count);
  }
  Add(std::move(supports));
}

const InterfaceInfo* InterfaceInfo::InterfaceOf(const Type& aType) const {
  return mService->Find(ReferenceOf(aType));
}

void InterfaceInfoService::Add(std::unique_ptr<InterfaceInfo> aInterface) {
  aInterface->mService = this;
  mByName[aInterface->mName] = aInterface.get();
  mByIID[IIDText(aInterface->mIID)] = aInterface.get();
  mInterfaces.push_back(std::move(aInterface));
}

void InterfaceInfoService::LoadFolder(const std::wstring& aFolder) {
  std::vector<std::wstring> names;
  {
    WIN32_FIND_DATAW data;
    const win::ScopedFindHandle find(FindFirstFileW((aFolder + L"\\*.xpt").c_str(), &data));
    if (find.IsValid()) {
      do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
      } while (FindNextFileW(find.Get(), &data));
    }
  }
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) {
    const std::wstring path = aFolder + L"\\" + name;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
      mFiles.push_back(WideToUtf8(path));
      mMessages.push_back(WideToUtf8(path) + ": the file cannot be read");
      continue;
    }
    AddTypelib(WideToUtf8(path), bytes.data(), bytes.size());
  }
  Resolve();
}

bool InterfaceInfoService::AddTypelib(const std::string& aFile, const uint8_t* aData,
                                      size_t aSize) {
  mFiles.push_back(aFile);
  Typelib typelib;
  std::string fault;
  if (!ReadTypelib(aData, aSize, typelib, fault)) {
    mMessages.push_back(aFile + ": " + fault);
    return false;
  }
  if (typelib.majorVersion != 1) {
    mMessages.push_back(aFile + ": format version " + std::to_string(typelib.majorVersion) + "." +
                        std::to_string(typelib.minorVersion) +
                        " is not readable here; no interface of it is used");
    return true;
  }
  std::vector<Reference> references;
  for (const Entry& entry : typelib.entries) references.push_back({entry.name, entry.iid});
  for (const Entry& entry : typelib.entries) {
    if (!entry.resolved) continue;
    const InterfaceInfo* known = Find(entry.name);
    if (!known) known = Find(entry.iid);
    if (known) {
      mMessages.push_back(aFile + ": " + entry.name + " " + IIDText(entry.iid) +
                          " is described already by " + known->file() + "; ignored");
      continue;
    }
    auto info = std::make_unique<InterfaceInfo>();
    info->mName = entry.name;
    info->mIID = entry.iid;
    info->mFile = aFile;
    info->mFlags = entry.descriptor.flags;
    info->mRoot = entry.descriptor.parentIndex < 0;
    if (!info->mRoot) info->mParentReference = references[entry.descriptor.parentIndex];
    info->mMethods = entry.descriptor.methods;
    info->mConstants = entry.descriptor.constants;
    info->mReferences = references;
    Add(std::move(info));
  }
  return true;
}

void InterfaceInfoService::Resolve() {
  for (auto& info : mInterfaces) {
    info->mParent = nullptr;
    info->mProblem.clear();
    if (!info->mRoot) info->mParent = Find(info->mParentReference);
  }
  // Slots follow the parent chain to nsISupports; a chain that stops short
  // or runs in a circle leaves the interface unusable.
  for (auto& info : mInterfaces) {
    unsigned base = 0;
    std::set<const InterfaceInfo*> seen{info.get()};
    const InterfaceInfo* at = info.get();
    while (!at->mRoot) {
      const InterfaceInfo* parent = at->mParent;
      if (!parent) {
        info->mProblem = "its ancestor " + at->mParentReference.name + " is described by no typelib";
        break;
      }
      if (!seen.insert(parent).second) {
        info->mProblem = "its parents run in a circle";
        break;
      }
      base += static_cast<unsigned>(parent->mMethods.size());
      at = parent;
    }
    if (info->mProblem.empty() && at->mIID != kSupportsIID)
      info->mProblem = "its parents end at " + at->mName + ", not nsISupports";
    info->mMethodBase = base;
  }
}

const InterfaceInfo* InterfaceInfoService::Find(const std::string& aName) const {
  auto found = mByName.find(aName);
  return found == mByName.end() ? nullptr : found->second;
}

const InterfaceInfo* InterfaceInfoService::Find(const nsIID& aIID) const {
  if (IsZeroIID(aIID)) return nullptr;
  auto found = mByIID.find(IIDText(aIID));
  return found == mByIID.end() ? nullptr : found->second;
}

const InterfaceInfo* InterfaceInfoService::Find(const Reference& aReference) const {
  return IsZeroIID(aReference.iid) ? Find(aReference.name) : Find(aReference.iid);
}

std::vector<const InterfaceInfo*> InterfaceInfoService::Interfaces() const {
  std::vector<const InterfaceInfo*> all;
  for (const auto& entry : mByName) all.push_back(entry.second);
  return all;
}

}  // namespace xpt
