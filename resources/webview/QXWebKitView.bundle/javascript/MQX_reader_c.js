/* Reader mode check (every frame, our script world): finds the page's main article. */
function qx_readerScore(e){var s=0,l=e.getElementsByTagName('p');for(var i=0;i<l.length;i++){var t=(l[i].textContent||'').replace(/\s+/g,' ').length;if(t>40){s+=t;}}return s;}
function qx_readerCandidate(){if(!document.body){return null;}var best=null,bs=0,l=document.body.querySelectorAll('article,main,[role=main],section,div');for(var i=0;i<l.length;i++){var s=qx_readerScore(l[i]);if(s>bs||(s===bs&&best&&best.contains(l[i]))){best=l[i];bs=s;}}return bs>=200?best:null;}
/* The article's markup without anything that runs or loads on its own. */
function qx_readerCleanHTML(node){var c=node.cloneNode(true);var bad=c.querySelectorAll('script,style,link,meta,base,iframe,frame,frameset,object,embed,applet,form,input,button,select,textarea,template,noscript');for(var i=bad.length-1;i>=0;i--){if(bad[i].parentNode){bad[i].parentNode.removeChild(bad[i]);}}
var all=[c].concat(Array.prototype.slice.call(c.querySelectorAll('*')));for(var j=0;j<all.length;j++){var e=all[j];for(var k=e.attributes.length-1;k>=0;k--){var a=e.attributes[k],n=a.name.toLowerCase(),v=(a.value||'').replace(/[\u0000-\u0020]+/g,'').toLowerCase();
if(n.indexOf('on')===0||n==='style'||n==='srcdoc'||n==='formaction'||n==='srcset'&&/(javascript|vbscript):/.test(v)||((n==='href'||n==='src'||n==='action'||n==='xlink:href'||n==='poster'||n==='background')&&(/^(javascript|vbscript):/.test(v)||(/^data:/.test(v)&&!/^data:image\/(png|jpe?g|gif|webp);/.test(v))))){e.removeAttribute(a.name);}}}
return c.innerHTML;}
function haveJSReaderArticle(){return qx_readerCandidate()!==null;}
function getJSReaderArticleInfo(){var e=qx_readerCandidate();if(!e){return null;}return {html:qx_readerCleanHTML(e),title:document.title||''};}
