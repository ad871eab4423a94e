#include "host/runtime/dom/DomParser.h"

#include <windows.h>
#include <msxml2.h>

#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/ObserverService.h"
#include "host/runtime/dom/DomNodes.h"
#include "platform/ComPtr.h"
#include "platform/nsIInputStream.h"
#include "platform/nsIObserver.h"
#include "win/ScopedBstr.h"
#include "win/ScopedSafeArray.h"
#include "win/ScopedVariant.h"

namespace {

// IXMLDOMDocument2, for setProperty; MinGW's uuid library lacks it.
const IID kIID_IXMLDOMDocument2 = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Deeper documents are refused by the parser.
constexpr long kMaxElementDepth = 256;

bool IsXmlContentType(const char* aType) {
  return std::strcmp(aType, "text/xml") == 0 || std::strcmp(aType, "application/xml") == 0 ||
         std::strcmp(aType, "application/xhtml+xml") == 0;
}

// Reads up to aLimit bytes (all when negative) from aStream.
nsresult ReadStream(nsIInputStream* aStream, PRInt32 aLimit, std::string& aBytes) {
  char chunk[16384];
  for (;;) {
    PRUint32 want = sizeof(chunk);
    if (aLimit >= 0) {
      const std::size_t left = static_cast<std::size_t>(aLimit) - aBytes.size();
      if (left == 0) return NS_OK;
      if (left < want) want = static_cast<PRUint32>(left);
    }
    PRUint32 read = 0;
    const nsresult rv = aStream->Read(chunk, want, &read);
    if (NS_FAILED(rv)) return rv;
    if (read == 0) return NS_OK;
    aBytes.append(chunk, read);
  }
}

// Whether the bytes hold "<!DOCTYPE" in a single-byte-based encoding or in
// UTF-16 or UTF-32 of either byte order.
bool HasDoctype(const std::string& aBytes) {
  static const char kMarker[] = "<!DOCTYPE";
  for (std::size_t width : {1u, 2u, 4u}) {
    for (bool bigEndian : {false, true}) {
      std::string pattern;
      for (const char* c = kMarker; *c; ++c) {
        std::string unit(width, '\0');
        unit[bigEndian ? width - 1 : 0] = *c;
        pattern += unit;
      }
      if (aBytes.find(pattern) != std::string::npos) return true;
    }
  }
  return false;
}

void SetDocumentProperty(IXMLDOMDocument2* aDocument, const wchar_t* aName,
                         const VARIANT& aValue) {
  win::ScopedBstr name(SysAllocString(aName));
  if (name.Get()) aDocument->setProperty(name.Get(), aValue);  // older parsers may lack it
}

const wchar_t kDocumentProgID[] = L"Msxml2.DOMDocument.3.0";

// The MSXML 3 document class of the user-interface thread, looked up once
// per host: its class factory, and the apartment it lives in, are kept from
// the first parse to "xpcom-shutdown". Otherwise every answer looks the
// ProgID and the class up in the registry again, and the apartment may end
// with the answer's last document, which unloads MSXML.
class DocumentClass final : public HostObject<nsIObserver> {
 public:
  // The instance of the calling thread when it is the host's user-interface
  // thread (made at its first use there); null elsewhere.
  static DocumentClass* OfThisThread();

  HRESULT CreateInstance(win::ScopedComPtr<IXMLDOMDocument>& aDocument);

  // "xpcom-shutdown": the factory and the apartment are given up.
  NS_IMETHOD Observe(nsISupports*, const char*, const PRUnichar*) override;

 private:
  ~DocumentClass() override {
    if (sInstance == this) sInstance = nullptr;
  }

  // Registered with the host's observer service, which owns it.
  static DocumentClass* sInstance;

  const DWORD mThread = GetCurrentThreadId();
  std::optional<win::ScopedComApartment> mApartment{std::in_place};
  win::ScopedComPtr<IClassFactory> mFactory;
};

DocumentClass* DocumentClass::sInstance = nullptr;

DocumentClass* DocumentClass::OfThisThread() {
  if (sInstance) return sInstance->mThread == GetCurrentThreadId() ? sInstance : nullptr;
  ObserverService* observers = Host::observers();
  const HWND loop = MessageLoop::Window();
  if (!observers || !loop || GetWindowThreadProcessId(loop, nullptr) != GetCurrentThreadId())
    return nullptr;
  ComPtr<DocumentClass> made(new DocumentClass());
  if (!made->mApartment->IsUsable()) return nullptr;
  if (NS_FAILED(observers->AddObserver(made.Get(), "xpcom-shutdown", PR_FALSE))) return nullptr;
  sInstance = made.Get();
  return sInstance;
}

HRESULT DocumentClass::CreateInstance(win::ScopedComPtr<IXMLDOMDocument>& aDocument) {
  if (!mFactory) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(kDocumentProgID, &clsid);
    if (FAILED(hr)) return hr;
    hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                          mFactory.ReceiveVoid());
    if (FAILED(hr)) return hr;
  }
  return mFactory->CreateInstance(nullptr, IID_IXMLDOMDocument, aDocument.ReceiveVoid());
}

NS_IMETHODIMP DocumentClass::Observe(nsISupports*, const char*, const PRUnichar*) {
  if (sInstance == this) sInstance = nullptr;
  // COM is left on the thread that joined it; elsewhere both are kept.
  if (GetCurrentThreadId() != mThread) return NS_OK;
  mFactory.Reset();
  mApartment.reset();
  return NS_OK;
}

// A fresh MSXML 3 document set up for safe, synchronous parsing.
HRESULT CreateDocument(win::ScopedComPtr<IXMLDOMDocument>& aDocument) {
  HRESULT hr;
  if (DocumentClass* documentClass = DocumentClass::OfThisThread()) {
    hr = documentClass->CreateInstance(aDocument);
  } else {
    CLSID clsid;
    hr = CLSIDFromProgID(kDocumentProgID, &clsid);
    if (FAILED(hr)) return hr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                          aDocument.ReceiveVoid());
  }
  if (FAILED(hr)) return hr;
  aDocument->put_async(VARIANT_FALSE);
  aDocument->put_validateOnParse(VARIANT_FALSE);
  aDocument->put_resolveExternals(VARIANT_FALSE);
  // Keep every text node, as a browser's parser does.
  aDocument->put_preserveWhiteSpace(VARIANT_TRUE);
  win::ScopedComPtr<IXMLDOMDocument2> document2;
  if (SUCCEEDED(aDocument->QueryInterface(kIID_IXMLDOMDocument2, document2.ReceiveVoid()))) {
    VARIANT on;
    VariantInit(&on);
    V_VT(&on) = VT_BOOL;
    V_BOOL(&on) = VARIANT_TRUE;
    SetDocumentProperty(document2.Get(), L"ProhibitDTD", on);
    VARIANT off = on;
    V_BOOL(&off) = VARIANT_FALSE;
    SetDocumentProperty(document2.Get(), L"ServerHTTPRequest", off);
    VARIANT depth;
    VariantInit(&depth);
    V_VT(&depth) = VT_I4;
    V_I4(&depth) = kMaxElementDepth;
    SetDocumentProperty(document2.Get(), L"MaxElementDepth", depth);
  }
  return S_OK;
}

// Parses the bytes into aDocument; false when they are not well-formed.
bool LoadBytes(IXMLDOMDocument* aDocument, const std::string& aBytes) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(aBytes.size()));
  if (!array) return false;
  win::ScopedVariant source = win::ScopedVariant::FromArray(array, VT_UI1);  // owns the array
  {
    win::ScopedSafeArrayLock lock(array);
    if (!lock.IsLocked()) return false;
    if (!aBytes.empty()) std::memcpy(lock.Data(), aBytes.data(), aBytes.size());
  }
  VARIANT_BOOL loaded = VARIANT_FALSE;
  if (FAILED(aDocument->load(source.Get(), &loaded))) return false;
  return loaded == VARIANT_TRUE;
}

}  // namespace

NS_IMETHODIMP DomParser::ParseFromStream(nsIInputStream* aStream, const char* aCharset,
                                         PRInt32 aContentLength, const char* aContentType,
                                         nsIDOMDocument** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!aStream || !aContentType) return NS_ERROR_NULL_POINTER;
  if (!IsXmlContentType(aContentType)) return NS_ERROR_NOT_IMPLEMENTED;
  // Only the document's own encoding (its declaration, or UTF-8/UTF-16).
  if (aCharset && *aCharset) return NS_ERROR_NOT_IMPLEMENTED;
  if (!mApartment.IsUsable()) return NS_ERROR_NOT_AVAILABLE;

  try {
    std::string bytes;
    const nsresult rv = ReadStream(aStream, aContentLength, bytes);
    if (NS_FAILED(rv)) return rv;
    if (bytes.empty() || HasDoctype(bytes)) return NS_ERROR_FAILURE;

    win::ScopedComPtr<IXMLDOMDocument> document;
    if (FAILED(CreateDocument(document))) return NS_ERROR_NOT_AVAILABLE;
    if (!LoadBytes(document.Get(), bytes)) return NS_ERROR_FAILURE;
    DomDocument* wrapper = new DomDocument(document.Get());
    return ComPtr<nsIDOMDocument>(wrapper).CopyTo(aResult);
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  }
}
