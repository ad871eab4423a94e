// Addresses of a page loaded from a file: the page's own file URL, the
// absolute address of a reference in it, and the local path of a file URL.
#pragma once

#include <string>

// "file:///" + the full path with '/' for '\' ("file:///C:/pages/a.html").
std::wstring FileUrlOfPath(const std::wstring& aFullPath);

// aReference made absolute against aBase, as a browser reports an image's
// src: absolute addresses as they are, a Windows path as a file URL, a
// network-path, root or relative reference against the base's scheme,
// authority (the drive, for a file URL) and folder, with "." and ".."
// segments resolved. White space around the reference is dropped; an empty
// reference stays empty.
std::wstring ResolvePageUrl(const std::wstring& aBase, const std::wstring& aReference);

// The local path of a "file:" URL ('/' as '\', %XX escapes decoded, any
// query or fragment dropped); empty for any other address.
std::wstring PathOfFileUrl(const std::wstring& aUrl);

// The scheme of an absolute address in lower case ("http"); empty when none.
std::wstring SchemeOf(const std::wstring& aUrl);
// The host of an http, https or ftp address in lower case, without port or
// user; empty for other addresses.
std::wstring HostOf(const std::wstring& aUrl);
