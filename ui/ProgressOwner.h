// What the progress window asks of the run that shows it.
#pragma once

class CProgressOwner {
 public:
  // The user's Cancel button.
  virtual void CancelUpload() = 0;

 protected:
  ~CProgressOwner() = default;
};
