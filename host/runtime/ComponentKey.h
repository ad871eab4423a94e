// The text of a class ID that keys the component manager's services and
// its persistent registry: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
#pragma once

#include <string>

#include "platform/nsID.h"

inline std::string CidKey(const nsCID& aClass) {
  char text[39];
  aClass.ToProvidedString(text);
  return text;
}
