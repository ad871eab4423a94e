// Resource identifiers of the uploader: the texts of its error boxes.
#pragma once

#define IDS_CANNOT_OPEN_FILE 135
#define IDS_CANNOT_UPLOAD_FILE 136
#define IDS_UPLOAD_ERROR 137
#define IDS_CANNOT_TRANSLOAD_URL 138
#define IDS_TRANSLOAD_ERROR 139
