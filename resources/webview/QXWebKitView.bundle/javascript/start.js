/* Main-frame document-start additions. */
window.qx_global_config && (window.qx_global_config.enableWindowScrollEvent = 1);
