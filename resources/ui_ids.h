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

// The slideshow panel, a child template of the Open dialog, and the title of
// that dialog.
#define IDD_SLIDESHOW_PANEL 240
#define IDC_SLIDESHOW_SIZE_LIST 202
#define IDC_EFFECT_LIST 241
#define IDC_BACKGROUND_LIST 243
#define IDC_SLIDESHOW_FORMAT_LABEL 209
#define IDC_EFFECT_LABEL 240
#define IDC_BACKGROUND_LABEL 242
#define IDS_SLIDESHOW_DIALOG_TITLE 240

// The option lists' texts: the first entry of each list.
#define IDS_SLIDESHOW_SIZE_FIRST 270
#define IDS_EFFECT_FIRST 280
#define IDS_BACKGROUND_FIRST 300

// The picture of a thumbnail whose image cannot be read (80 x 80).
#define IDB_NO_THUMBNAIL 242

// The slide order lists: order only (241), and order with the slideshow's
// size, effect and background (243, whose combo boxes and labels have the
// slideshow panel's ids). The list's column headers.
#define IDD_SLIDE_ORDER 241
#define IDD_SLIDE_ORDER_OPTIONS 243
#define IDC_SLIDE_LIST 207
#define IDS_SLIDE_ORDER_COLUMN 210
#define IDS_SLIDE_ORDER_OPTIONS_COLUMN 205

// The page image selection dialog; its effect and background lists and
// their labels have the slideshow panel's ids.
#define IDD_IMAGE_SELECT 231
#define IDC_PAGE_IMAGE_LIST 207
#define IDC_SELECT_RESIZE 201
#define IDC_SELECT_SIZE_LIST 202
#define IDC_SELECT_REMOVE_SIZE_BAR 249
#define IDC_SELECT_SLIDESHOW 203
#define IDC_SELECT_FORMAT_LABEL 209

// The tags prompt and the register prompt.
#define IDD_TAGS_PROMPT 234
#define IDC_TAGS_EDIT 208
#define IDD_REGISTER_PROMPT 244
