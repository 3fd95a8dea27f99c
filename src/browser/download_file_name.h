#ifndef MORNIX_SRC_BROWSER_DOWNLOAD_FILE_NAME_H_
#define MORNIX_SRC_BROWSER_DOWNLOAD_FILE_NAME_H_

#include <string>

// A download's name comes from the web server, so only its last path component is kept,
// "." and ".." become empty and characters Windows forbids in file names become '_'.
// UTF-8 in and out.
std::string SafeDownloadFileName(const std::string& suggested_name);

#endif  // MORNIX_SRC_BROWSER_DOWNLOAD_FILE_NAME_H_
