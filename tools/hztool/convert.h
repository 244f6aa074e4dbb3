// horozukimi-tool encode and decode: scripts as editors write them (UTF-8, LF) and as the
// player reads them (CP932, CR LF). Decoding then encoding gives back the same bytes for
// every script that the checker passes without a finding about its bytes.
#pragma once

#include <string>
#include <vector>

#include "hztool/findings.h"

// UTF-8 with LF or CR LF line ends, with or without a byte-order mark, to CP932 with CR LF.
// A character with no CP932 form, bytes that are not UTF-8 and a CR without LF are errors
// with their line and column in file; cp932 is set only when there is none.
bool EncodeScript(const std::string& utf8, const std::string& file, std::string* cp932,
                  std::vector<Finding>* findings);

// CP932, cut into characters as the player's loader cuts it, to UTF-8 with LF. Bytes that
// are not CP932, a CR without LF and a file that ends inside a character are errors; a
// character in its second CP932 form and a line that ends with LF alone are warnings, as
// encoding will not give back those bytes. utf8 is set only when there is no error.
bool DecodeScript(const std::string& cp932, const std::string& file, std::string* utf8,
                  std::vector<Finding>* findings);
