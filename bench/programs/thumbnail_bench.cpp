// Builds the thumbnail list of 100 JPEG photos of 1024 x 768 in one call and
// prints how long it took: best and mean of three rounds, and per photo.
//   thumbnail_bench [count]   (default 100; the photos go to a temp folder)
//   thumbnail_bench --folder DIR
//                    one round over the photo*.jpg files of DIR (given ones,
//                    so that another program can be timed on the same);
//                    prints "thumbnails ms=X count=N"
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/FileUrls.h"
#include "tests/support/TestPictures.h"
#include "ui/ThumbnailList.h"
#include "win/GdiplusSession.h"

namespace {

constexpr int kRounds = 3;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A photo-like picture: a sky, a sun and many soft shapes, so that the JPEG
// decoder has real detail to work through.
bool WritePhoto(const std::wstring& aPath) {
  return WritePicture(aPath, kWidth, kHeight, L"image/jpeg", [](Gdiplus::Graphics& aGraphics) {
    Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(0, kHeight),
                                     Gdiplus::Color(255, 90, 150, 230),
                                     Gdiplus::Color(255, 240, 200, 150));
    aGraphics.FillRectangle(&sky, 0, 0, kWidth, kHeight);
    std::srand(7);
    for (int i = 0; i < 400; ++i) {
      Gdiplus::SolidBrush shape(Gdiplus::Color(120, std::rand() % 256, std::rand() % 256,
                                               std::rand() % 256));
      aGraphics.FillEllipse(&shape, std::rand() % kWidth - 40, std::rand() % kHeight - 40,
                            20 + std::rand() % 120, 20 + std::rand() % 120);
    }
  });
}

}  // namespace

// One round over the given photos of aFolder.
int TimeFolder(const std::string& aFolder) {
  std::vector<std::string> list;
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA((aFolder + "\\photo*.jpg").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do list.push_back(aFolder + "\\" + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
  }
  if (list.empty()) {
    std::printf("no photo*.jpg in %s\n", aFolder.c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  win::ScopedImageList thumbnails = MakeThumbnailList(list, FileUrlToPath);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const int images = thumbnails ? ImageList_GetImageCount(thumbnails.Get()) : 0;
  if (images != static_cast<int>(list.size())) {
    std::printf("the list holds %d thumbnails, not %u\n", images,
                static_cast<unsigned>(list.size()));
    return 1;
  }
  std::printf("thumbnails ms=%.1f count=%d\n", ms, images);
  return 0;
}

int main(int argc, char** argv) {
  win::GdiplusSession gdiplus;
  if (!gdiplus.IsStarted()) {
    std::printf("GDI+ does not start\n");
    return 1;
  }
  if (argc > 2 && std::string(argv[1]) == "--folder") return TimeFolder(argv[2]);
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"thumbnail_bench";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring first = folder + L"\\photo0.jpg";
  if (!WritePhoto(first)) {
    std::printf("cannot write the photos\n");
    return 1;
  }
  std::vector<std::string> list;
  std::vector<std::wstring> files;
  for (int i = 0; i < count; ++i) {
    const std::wstring path = folder + L"\\photo" + std::to_wstring(i) + L".jpg";
    if (i > 0) CopyFileW(first.c_str(), path.c_str(), FALSE);
    files.push_back(path);
    char narrow[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow, MAX_PATH, nullptr, nullptr);
    list.push_back(narrow);
  }
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExW(first.c_str(), GetFileExInfoStandard, &data);

  double best = 1e9, total = 0;
  int images = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    win::ScopedImageList thumbnails = MakeThumbnailList(list, FileUrlToPath);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    images = thumbnails ? ImageList_GetImageCount(thumbnails.Get()) : 0;
    best = std::min(best, seconds);
    total += seconds;
  }
  for (const std::wstring& file : files) DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
  if (images != count) {
    std::printf("the list holds %d thumbnails, not %d\n", images, count);
    return 1;
  }

  std::printf("%d JPEG photos of %dx%d (%lu bytes each), %d rounds\n", count, kWidth, kHeight,
              data.nFileSizeLow, kRounds);
  std::printf("MakeThumbnailList: best %8.1f ms, mean %8.1f ms, %6.1f ms a photo\n", best * 1e3,
              total / kRounds * 1e3, best * 1e3 / count);
  return 0;
}
