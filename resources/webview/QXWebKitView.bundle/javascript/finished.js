/* Main-frame document-end additions. */
qx_console('finished.js');
