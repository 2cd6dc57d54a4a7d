/* Reader mode while the reader is shown (main frame, our script world). */
function qx_readerShown(){return 1;}
