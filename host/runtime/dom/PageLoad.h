// What one web navigation load asked for and what the fetch brought back.
#pragma once

#include <string>

#include "platform/nscore.h"

struct PageLoad {
  // As handed to LoadURI.
  std::wstring url;
  PRUint32 loadFlags = 0;
  // The referrer's URL; empty when none was given.
  std::string referrer;
  bool hasPostData = false;
  bool hasHeaders = false;
  // The streams' bytes, exactly as read.
  std::string headerText;
  std::string postData;

  // The request made from them: "GET", or "POST" with the body (the post
  // data after its header block, normally only a leading CR LF).
  std::string method = "GET";
  std::string body;

  // Filled when the fetch has ended.
  bool finished = false;
  // NS_OK when an answer was read; the transport's failure code otherwise.
  nsresult status = NS_OK;
  PRUint32 httpStatus = 0;
  std::string response;
};
