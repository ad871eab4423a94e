// Builds the multipart body of a 100 MB file and compares it with one plain
// read of the same file into memory: time and bytes copied, and the ratio.
// Then the cost of memory itself: one copy of the body into a new block (as
// the transport's hand-over makes it) against the same copy into a block
// already written once. Last, the three copies of one upload as the module
// makes them (the form, its byte array, the host's block), with the host's
// allocator made to give back every block against keeping the last large
// block freed for the next request.
//   multipart_bench [file]   (default: a fresh 100 MB file in the temp folder)
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "formats/DiskFile.h"
#include "formats/MultipartForm.h"
#include "platform/PlatformMemory.h"
#include "platform/nsIMemory.h"
#include "win/ScopedSafeArray.h"
#include "win/ScopedVariant.h"

// The host's library, imported as a host imports it: the platform allocator
// is found in it.
extern "C" __declspec(dllimport) nsresult __cdecl NS_GetMemoryManager(nsIMemory** aResult);

namespace {

constexpr DWORD kFileSize = 100 * 1000 * 1000;
constexpr int kRounds = 3;

double Seconds(LARGE_INTEGER aStart, LARGE_INTEGER aEnd) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return double(aEnd.QuadPart - aStart.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

bool MakeFile(const std::string& aPath) {
  CDiskFile file;
  if (!file.Open(aPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)) return false;
  std::unique_ptr<unsigned char[]> chunk(new unsigned char[1 << 20]);
  for (DWORD i = 0; i < (1u << 20); ++i) chunk[i] = static_cast<unsigned char>(i * 31 + 7);
  for (DWORD done = 0; done < kFileSize;) {
    const DWORD count = std::min<DWORD>(1u << 20, kFileSize - done);
    DWORD written = 0;
    if (!WriteFile(file.Get(), chunk.get(), count, &written, nullptr) || written != count)
      return false;
    done += count;
  }
  return true;
}

// One read of the whole file into a block of its size: the bytes copied.
unsigned long long PlainRead(const std::string& aPath) {
  CDiskFile file;
  if (!file.OpenForReading(aPath)) return 0;
  const DWORD size = GetFileSize(file.Get(), nullptr);
  std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
  DWORD read = 0;
  if (!ReadFile(file.Get(), block.get(), size, &read, nullptr)) return 0;
  return read;
}

struct FormFigures {
  unsigned long long moved = 0;  // bytes written into the body while building it
  unsigned long long body = 0;
  double buildSeconds = 0;
  double arraySeconds = 0;  // the copy into the request's byte array
};

FormFigures BuildForm(const std::string& aPath) {
  FormFigures figures;
  const LARGE_INTEGER start = Now();
  CDiskFile file;
  if (!file.OpenForReading(aPath)) return figures;
  CMultipartForm form;
  form.AddField("xml", "yes").AddField("optsize", "0");
  form.AddFile("fileupload", file, "image/jpeg");
  const LARGE_INTEGER built = Now();
  win::ScopedVariant body;
  const HRESULT hr = form.GetBodyArray(body.Receive());
  const LARGE_INTEGER copied = Now();
  body.Reset();  // not timed
  if (FAILED(hr)) std::printf("GetBodyArray failed: 0x%08lx\n", static_cast<unsigned long>(hr));
  figures.moved = form.body().bytesMoved();
  figures.body = form.body().length();
  figures.buildSeconds = Seconds(start, built);
  figures.arraySeconds = Seconds(built, copied);
  return figures;
}

struct CopyFigures {
  double freshSeconds = 0;  // into a block just allocated
  double warmSeconds = 0;   // into the same block again
};

CopyFigures CopyBody(const unsigned char* aBody, std::size_t aLength) {
  CopyFigures figures;
  const LARGE_INTEGER start = Now();
  std::unique_ptr<unsigned char[]> block(new unsigned char[aLength]);
  std::memcpy(block.get(), aBody, aLength);
  const LARGE_INTEGER fresh = Now();
  std::memcpy(block.get(), aBody, aLength);
  const LARGE_INTEGER warm = Now();
  // Read back, so that neither copy can be left out.
  if (block[aLength / 2] != aBody[aLength / 2]) std::printf("copy differs\n");
  figures.freshSeconds = Seconds(start, fresh);
  figures.warmSeconds = Seconds(fresh, warm);
  return figures;
}

struct UploadCopies {
  double formSeconds = 0;   // the form, the file read into it
  double arraySeconds = 0;  // its byte array
  double hostSeconds = 0;   // the block the poster copies the array into
  double Total() const { return formSeconds + arraySeconds + hostSeconds; }
};

// The copies of one upload in the module's order: the form is gone before
// the host's block is taken. aKeep false gives every freed block back at
// once (a new block for each copy); true lets the allocator keep the last
// large block freed, from the form for the host's block and from the host's
// block of the round before for the next form.
UploadCopies CopyForUpload(const std::string& aPath, bool aKeep) {
  UploadCopies figures;
  if (!aKeep) MinimizePlatformMemory();
  win::ScopedVariant body;
  const LARGE_INTEGER start = Now();
  LARGE_INTEGER built{}, arrayed{};
  {
    CDiskFile file;
    if (!file.OpenForReading(aPath)) return figures;
    CMultipartForm form;
    form.AddField("xml", "yes").AddField("optsize", "0");
    form.AddFile("fileupload", file, "image/jpeg");
    built = Now();
    if (FAILED(form.GetBodyArray(body.Receive()))) return figures;
    arrayed = Now();
  }
  if (!aKeep) MinimizePlatformMemory();  // not timed
  const LARGE_INTEGER taken = Now();
  {
    win::ScopedSafeArrayLock data(V_ARRAY(&body.Get()));
    if (FAILED(data.Result())) return figures;
    const ULONG count = V_ARRAY(&body.Get())->rgsabound[0].cElements;
    PlatformMemory block(static_cast<char*>(nsMemory::Alloc(count)));
    if (!block) return figures;
    std::memcpy(block.Get(), data.Data(), count);
    figures.hostSeconds = Seconds(taken, Now());
  }
  figures.formSeconds = Seconds(start, built);
  figures.arraySeconds = Seconds(built, arrayed);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  {
    ComPtr<nsIMemory> memory;
    if (NS_FAILED(NS_GetMemoryManager(memory.Receive())) || !memory) {
      std::printf("no platform allocator\n");
      return 1;
    }
  }
  std::string path;
  bool made = false;
  if (argc > 1) {
    path = argv[1];
  } else {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    path = std::string(temp) + "multipart_bench.jpg";
    if (!MakeFile(path)) {
      std::printf("cannot write %s\n", path.c_str());
      return 1;
    }
    made = true;
  }

  double plainBest = 1e9, buildBest = 1e9, arrayBest = 1e9, freshBest = 1e9, warmBest = 1e9;
  unsigned long long plainBytes = 0;
  FormFigures form;
  PlainRead(path);  // warm the file cache for both
  for (int round = 0; round < kRounds; ++round) {
    const LARGE_INTEGER start = Now();
    plainBytes = PlainRead(path);
    plainBest = std::min(plainBest, Seconds(start, Now()));
    MinimizePlatformMemory();  // a new block for the form, as for the plain read
    form = BuildForm(path);
    buildBest = std::min(buildBest, form.buildSeconds);
    arrayBest = std::min(arrayBest, form.arraySeconds);
  }
  {
    CDiskFile file;
    if (file.OpenForReading(path)) {
      CMultipartForm body;
      body.AddFile("fileupload", file, "image/jpeg");
      for (int round = 0; round < kRounds; ++round) {
        const CopyFigures copy = CopyBody(body.body().data(), body.body().length());
        freshBest = std::min(freshBest, copy.freshSeconds);
        warmBest = std::min(warmBest, copy.warmSeconds);
      }
    }
  }
  UploadCopies fresh, kept;
  fresh.formSeconds = kept.formSeconds = 1e9;
  CopyForUpload(path, true);  // the first block to keep
  for (int round = 0; round < kRounds; ++round) {
    const UploadCopies a = CopyForUpload(path, false);
    if (a.Total() < fresh.Total()) fresh = a;
    const UploadCopies b = CopyForUpload(path, true);
    if (b.Total() < kept.Total()) kept = b;
  }
  MinimizePlatformMemory();
  if (made) DeleteFileA(path.c_str());
  if (!plainBytes || !form.body) {
    std::printf("reading %s failed\n", path.c_str());
    return 1;
  }

  std::printf("file: %llu bytes, best of %d rounds\n", plainBytes, kRounds);
  std::printf("plain read:      %8.1f ms  %12llu bytes copied\n", plainBest * 1e3, plainBytes);
  std::printf("multipart body:  %8.1f ms  %12llu bytes copied  (body %llu bytes)\n",
              buildBest * 1e3, form.moved, form.body);
  std::printf("ratio body/plain: time %.2f x, bytes %.4f x\n", buildBest / plainBest,
              double(form.moved) / double(plainBytes));
  std::printf("byte array copy: %8.1f ms  %12llu bytes (GetBodyArray, for the transport)\n",
              arrayBest * 1e3, form.body);
  std::printf("ratio body+array/plain: time %.2f x, bytes %.4f x\n",
              (buildBest + arrayBest) / plainBest,
              double(form.moved + form.body) / double(plainBytes));
  std::printf("copy, new block: %8.1f ms  (the transport's hand-over)\n", freshBest * 1e3);
  std::printf("copy, same block again: %8.1f ms  (new memory costs %.1f ms more)\n",
              warmBest * 1e3, (freshBest - warmBest) * 1e3);
  std::printf("upload copies, every block new:   form %6.1f  array %6.1f  host %6.1f  = %6.1f ms\n",
              fresh.formSeconds * 1e3, fresh.arraySeconds * 1e3, fresh.hostSeconds * 1e3,
              fresh.Total() * 1e3);
  std::printf("upload copies, last block kept:   form %6.1f  array %6.1f  host %6.1f  = %6.1f ms\n",
              kept.formSeconds * 1e3, kept.arraySeconds * 1e3, kept.hostSeconds * 1e3,
              kept.Total() * 1e3);
  std::printf("ratio kept/new: %.2f x\n", kept.Total() / fresh.Total());
  return 0;
}
