/* Every frame, document start. */
qx_console('substart.js');
