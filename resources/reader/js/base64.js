// Base64.decode of UTF-8 text over atob.
window.Base64 = window.Base64 || {
  decode: function (text) {
    var bin = atob(text || '');
    var bytes = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
    return new TextDecoder('utf-8').decode(bytes);
  }
};
