// Resource identifiers of the request and response formats (formats/).
#pragma once

// String table: the link templates. An image template is filled first and
// put into its link template at %img%.
#define IDS_LINK_HTML 170
#define IDS_IMAGE_HTML 171
#define IDS_LINK_BBCODE_UPPER 176
#define IDS_IMAGE_BBCODE_UPPER 177
#define IDS_LINK_BBCODE_LOWER 178
#define IDS_IMAGE_BBCODE_LOWER 179
