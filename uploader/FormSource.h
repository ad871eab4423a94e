// The fields of a form that a post-upload task posts to open a page. Made by
// a strategy on its stack for the length of one OpenPageWithForm call.
#pragma once

class CMultipartForm;

class CFormSource {
 public:
  virtual ~CFormSource() = default;
  // Adds the fields to aForm; false when they could not be made.
  virtual bool AddFields(CMultipartForm& aForm) = 0;

 protected:
  CFormSource() = default;
  CFormSource(const CFormSource&) = delete;
  CFormSource& operator=(const CFormSource&) = delete;
};
