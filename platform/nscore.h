// Basic types, calling conventions and result codes shared by the module and
// the host. Interfaces are COM-layout vtables with __stdcall methods; the
// functions the host's library exports are cdecl.
#pragma once

#include <cstddef>
#include <cstdint>

// Fixes the binary contract between module and host: integer widths, the calling convention of
// interface methods and the numeric result codes. Interface headers declare methods with
// NS_IMETHOD, and callers test what comes back with NS_SUCCEEDED or NS_FAILED. Widths and values
// must stay as they are, since both sides rely on them.
typedef int32_t PRInt32;
typedef uint32_t PRUint32;
typedef int64_t PRInt64;
typedef uint64_t PRUint64;
typedef int16_t PRInt16;
typedef uint16_t PRUint16;
typedef uint8_t PRUint8;
// An int, not a C++ bool: out parameters of type PRBool* have four bytes written through them.
typedef int PRBool;
typedef wchar_t PRUnichar;  // 16 bits on Windows
typedef uint32_t nsresult;
typedef PRInt64 PRTime;
typedef size_t PRSize;

#define PR_TRUE 1
#define PR_FALSE 0

#define NS_IMETHOD_(type) virtual type __stdcall
#define NS_IMETHOD NS_IMETHOD_(nsresult)
// The form for definitions outside a class, where C++ does not allow the word virtual.
#define NS_IMETHODIMP_(type) type __stdcall
#define NS_IMETHODIMP NS_IMETHODIMP_(nsresult)
#define NS_CALLBACK_(type) type __stdcall

// Bit 31 marks failure: 0x80004005 has it set, 0 does not. Success codes other than NS_OK
// therefore pass too, so comparing with NS_OK is stricter than NS_SUCCEEDED.
#define NS_FAILED(rv) (((rv) & 0x80000000u) != 0)
#define NS_SUCCEEDED(rv) (((rv) & 0x80000000u) == 0)

constexpr nsresult NS_OK = 0;
constexpr nsresult NS_ERROR_NOT_IMPLEMENTED = 0x80004001u;
constexpr nsresult NS_NOINTERFACE = 0x80004002u;
// Same value under a second name, so a switch cannot list both.
constexpr nsresult NS_ERROR_NO_INTERFACE = NS_NOINTERFACE;
constexpr nsresult NS_ERROR_NULL_POINTER = 0x80004003u;
constexpr nsresult NS_ERROR_ABORT = 0x80004004u;
constexpr nsresult NS_ERROR_FAILURE = 0x80004005u;
constexpr nsresult NS_ERROR_UNEXPECTED = 0x8000FFFFu;
constexpr nsresult NS_ERROR_OUT_OF_MEMORY = 0x8007000Eu;
constexpr nsresult NS_ERROR_ILLEGAL_VALUE = 0x80070057u;
constexpr nsresult NS_ERROR_INVALID_ARG = NS_ERROR_ILLEGAL_VALUE;
constexpr nsresult NS_ERROR_NO_AGGREGATION = 0x80040110u;
constexpr nsresult NS_ERROR_NOT_AVAILABLE = 0x80040111u;
constexpr nsresult NS_ERROR_FACTORY_NOT_REGISTERED = 0x80040154u;
constexpr nsresult NS_ERROR_FACTORY_EXISTS = 0xC1F30100u;
constexpr nsresult NS_ERROR_NOT_INITIALIZED = 0xC1F30001u;
constexpr nsresult NS_ERROR_ALREADY_INITIALIZED = 0xC1F30002u;
constexpr nsresult NS_ERROR_FILE_NOT_FOUND = 0x80520012u;
constexpr nsresult NS_ERROR_FILE_ACCESS_DENIED = 0x80520015u;
constexpr nsresult NS_BASE_STREAM_CLOSED = 0x80470002u;
constexpr nsresult NS_BINDING_ABORTED = 0x804B0002u;
constexpr nsresult NS_ERROR_CONNECTION_REFUSED = 0x804B000Du;
constexpr nsresult NS_ERROR_NET_TIMEOUT = 0x804B000Eu;
constexpr nsresult NS_ERROR_NET_RESET = 0x804B0014u;
constexpr nsresult NS_ERROR_UNKNOWN_HOST = 0x804B001Eu;
constexpr nsresult NS_ERROR_MALFORMED_URI = 0x804B000Au;
