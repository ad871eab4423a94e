// Resource identifiers of the module.
#pragma once

// String table: service URLs.
#define IDS_UPLOAD_URL 102
#define IDS_IMAGES_PAGE_URL 103
#define IDS_TRANSLOAD_URL 105
#define IDS_PICTURES_PAGE_URL 106
#define IDS_BLOG_PAGE_URL 107
#define IDS_SLIDESHOW_IMPORT_URL 108

// String table: the resize labels, entries 0 to 8.
#define IDS_RESIZE_LABEL_FIRST 250
