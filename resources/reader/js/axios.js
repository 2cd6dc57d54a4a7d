// axios.get over fetch: { status, data } of the page's own resource addresses.
window.axios = window.axios || {
  get: function (url) {
    return fetch(url).then(function (r) { return r.text().then(function (t) { return { status: r.status, data: t }; }); });
  }
};
