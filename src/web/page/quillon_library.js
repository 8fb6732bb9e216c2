// The page's services for the game's C++ (declared in src/web/platform/WebPage.h and used by the browser
// preference store). Linked with --js-library; kept out of C++ so the formatter never touches it.
mergeInto(LibraryManager.library, {
  // Copies a JavaScript string into the wasm heap; the caller frees it.
  $quillonString__deps: ['malloc'],
  $quillonString: function (text) {
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
  },

  quillon_page_query__deps: ['$quillonString'],
  quillon_page_query: function () {
    return quillonString(decodeURIComponent(location.search.substring(1)));
  },

  quillon_page_unlock_audio__deps: ['$AL'],
  quillon_page_unlock_audio: function () {
    if (!AL.contexts) return;
    for (const id in AL.contexts) {
      const ctx = AL.contexts[id];
      if (ctx && ctx.audioCtx && ctx.audioCtx.state !== 'running') ctx.audioCtx.resume();
    }
  },

  // The page keeps one entry of its own in the history, so the browser's back comes to the game.
  quillon_page_watch_back: function () {
    history.replaceState({ quillon: 'base' }, '');
    history.pushState({ quillon: 'game' }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ quillon: 'game' }, '');
      Module['_quillon_web_back']();
    });
  },

  quillon_page_frame_drawn: function (workMs, intervalMs) {
    if (Module['onFrame']) Module['onFrame'](workMs, intervalMs);
  },

  quillon_page_show_error: function (message) {
    if (Module['showError']) Module['showError'](UTF8ToString(message));
  },

  quillon_page_show_closed: function () {
    if (Module['showClosed']) Module['showClosed']();
  },

  // localStorage; each returns 0 when the browser refuses (no storage, quota full, private mode).
  quillon_storage_available: function () {
    try {
      const k = 'quillon-probe';
      window.localStorage.setItem(k, '1');
      window.localStorage.removeItem(k);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  quillon_storage_set: function (key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // The value as a heap string, or 0 when absent.
  quillon_storage_get__deps: ['$quillonString'],
  quillon_storage_get: function (key) {
    let v = null;
    try {
      v = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      v = null;
    }
    return v === null ? 0 : quillonString(v);
  },

  quillon_storage_clear: function (prefix) {
    try {
      const p = UTF8ToString(prefix);
      const doomed = [];
      for (let i = 0; i < window.localStorage.length; ++i) {
        const k = window.localStorage.key(i);
        if (k.startsWith(p)) doomed.push(k);
      }
      for (const k of doomed) window.localStorage.removeItem(k);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Every entry under the prefix as a JSON object {key without prefix: value}; "{}" when unreadable.
  quillon_storage_entries__deps: ['$quillonString'],
  quillon_storage_entries: function (prefix) {
    const out = {};
    try {
      const p = UTF8ToString(prefix);
      for (let i = 0; i < window.localStorage.length; ++i) {
        const k = window.localStorage.key(i);
        if (k.startsWith(p)) out[k.substring(p.length)] = window.localStorage.getItem(k);
      }
    } catch (e) {
      return quillonString('{}');
    }
    return quillonString(JSON.stringify(out));
  },

  // Keys under the prefix whose value carries no kind tag, one a line, or 0 when there are none.
  quillon_storage_untagged__deps: ['$quillonString'],
  quillon_storage_untagged: function (prefix) {
    const bad = [];
    try {
      const p = UTF8ToString(prefix);
      for (let i = 0; i < window.localStorage.length; ++i) {
        const k = window.localStorage.key(i);
        if (!k.startsWith(p)) continue;
        if (!/^[ifs]:/.test(window.localStorage.getItem(k))) bad.push(k.substring(p.length));
      }
    } catch (e) {
      bad.push('(localStorage unreadable)');
    }
    return bad.length === 0 ? 0 : quillonString(bad.join('\n'));
  },
});
