/* Every frame, document end. */
qx_console('subfinished.js');
