// Opens a page of the service in a new browser window, for a window that
// offers one.
#pragma once

class CPageOpener {
 public:
  virtual void OpenPage(const wchar_t* aUrl) = 0;

 protected:
  ~CPageOpener() = default;
};
