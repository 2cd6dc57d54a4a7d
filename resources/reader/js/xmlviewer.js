// The XML viewer: the document is parsed as XML (nothing in it runs) and
// shown as an indented tree built from text nodes only.
(function () {
  'use strict';
  function span(cls, text) {
    var s = document.createElement('span');
    s.className = cls;
    s.textContent = text;
    return s;
  }
  function render(node, parent) {
    if (node.nodeType === 1) {
      var box = document.createElement('div');
      box.className = 'xv-node';
      var open = document.createElement('div');
      open.appendChild(span('xv-tag', '<' + node.nodeName));
      for (var i = 0; i < node.attributes.length; i++) {
        var a = node.attributes[i];
        open.appendChild(document.createTextNode(' '));
        open.appendChild(span('xv-attr', a.name));
        open.appendChild(document.createTextNode('='));
        open.appendChild(span('xv-value', '"' + a.value + '"'));
      }
      open.appendChild(span('xv-tag', node.childNodes.length ? '>' : '/>'));
      box.appendChild(open);
      for (var c = 0; c < node.childNodes.length; c++) render(node.childNodes[c], box);
      if (node.childNodes.length) box.appendChild(span('xv-tag', '</' + node.nodeName + '>'));
      parent.appendChild(box);
    } else if (node.nodeType === 3 || node.nodeType === 4) {
      var text = node.nodeValue.trim();
      if (text) parent.appendChild(span('xv-node xv-text', text));
    } else if (node.nodeType === 8) {
      parent.appendChild(span('xv-node xv-comment', '<!--' + node.nodeValue + '-->'));
    }
  }
  document.addEventListener('DOMContentLoaded', function () {
    var tree = document.getElementById('xv-tree');
    var data = document.getElementById('xv-source');
    if (!tree || !data || !window.Base64) return;
    var text = window.Base64.decode(data.textContent.trim());
    var doc = new DOMParser().parseFromString(text, 'application/xml');
    if (doc.getElementsByTagName('parsererror').length) {
      var pre = document.createElement('pre');
      pre.textContent = text;
      tree.appendChild(pre);
      return;
    }
    for (var i = 0; i < doc.childNodes.length; i++) render(doc.childNodes[i], tree);
  });
})();
