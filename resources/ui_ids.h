// Resource identifiers of the native windows and dialogs (ui/).
#pragma once

// Progress window.
#define IDD_PROGRESS 107
#define IDC_PROGRESS_STATUS 204
#define IDC_PROGRESS_BAR 205
#define IDI_TAVLORA 215
#define IDS_UPLOADING_IMAGE_OF 120

// Invalid files list.
#define IDD_INVALID_FILES 208
#define IDC_INVALID_FILES_LIST 207
#define IDS_COLUMN_FILE 200
#define IDS_COLUMN_DESCRIPTION 201

// Reasons of the file check, shown in the invalid files list.
#define IDS_UNSUPPORTED_FILE_TYPE 140
#define IDS_FILE_TOO_BIG 141
