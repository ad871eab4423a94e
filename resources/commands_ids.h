// Resource identifiers of the toolbar commands (commands/): the Open
// dialog's texts and its resize panel.
#pragma once

// String table: the Open dialog's file filter ("|" separates its parts) and
// the Upload command's dialog title.
#define IDS_OPEN_FILTER 111
#define IDS_UPLOAD_DIALOG_TITLE 118

// The resize panel, a child template of the Open dialog.
#define IDD_RESIZE_PANEL 118
#define IDC_RESIZE_IMAGE 201
#define IDC_SIZE_LIST 202
#define IDC_FORMAT_LABEL 209
#define IDC_REMOVE_SIZE_BAR 249

// The message of the page upload when a page shows no image, and its caption.
#define IDS_TOOLBAR_CAPTION 101
#define IDS_NOTHING_TO_UPLOAD 142
// The message of the page commands when images of a web page that are files
// of the computer cannot be captured; %s: their addresses, one a line.
#define IDS_LOCAL_FILES_LEFT_OUT 143
