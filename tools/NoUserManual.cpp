// The snapshot tool draws the panel picture that the user manual shows, so it is built before the
// manual exists and carries an empty one in its place; start-up installs no empty manual.

#include <cstddef>

extern const unsigned char halvexaUserManualPdf[];
extern const std::size_t halvexaUserManualPdfSize;

const unsigned char halvexaUserManualPdf[] = { 0 };
const std::size_t halvexaUserManualPdfSize = 0;
