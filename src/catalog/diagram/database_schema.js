// Fills the schema page from arr_tables: the table list on the left; a clicked table
// shows its references on the right and its key columns in the middle. Texts are set as
// text, never as markup.
(function () {
  "use strict";

  function item(text, note) {
    var li = document.createElement("li");
    li.textContent = text;
    if (note) {
      var span = document.createElement("span");
      span.textContent = note;
      li.appendChild(span);
    }
    return li;
  }

  function find(id) {
    for (var i = 0; i < arr_tables.length; i++) if (arr_tables[i].id === id) return arr_tables[i];
    return null;
  }

  function cell(tag, cls, text) {
    var c = document.createElement(tag);
    c.className = cls;
    c.textContent = text;
    return c;
  }

  function showKeys(table) {
    var grid = document.querySelector(".m_diagram table");
    while (grid.rows.length > 1) grid.deleteRow(1);
    var head = grid.rows[0];
    head.cells[0].textContent = "referencing table (columns)";
    head.cells[2].textContent = "referenced table (columns)";
    var code = document.querySelector(".m_diagram div.code");
    code.textContent = table.id + (table.desc ? "\n" + table.desc : "");
    var lines = [];
    (table.refs || []).forEach(function (r) {
      lines.push([r.id + " (" + r.cols_desc + ")", r.fk, table.id + " (" + r.colsr_desc + ")"]);
    });
    (table.refsr || []).forEach(function (r) {
      lines.push([table.id + " (" + r.cols_desc + ")", r.fk, r.id + " (" + r.colsr_desc + ")"]);
    });
    lines.forEach(function (l) {
      var row = grid.insertRow(-1);
      row.appendChild(cell("td", "t t1", l[0]));
      row.appendChild(cell("td", "ts", l[1]));
      row.appendChild(cell("td", "t t2", l[2]));
    });
    var show = lines.length > 0 ? "table-cell" : "none";
    grid.querySelectorAll(".t1, .t2").forEach(function (c) { c.style.display = show; });
  }

  function showReferences(table) {
    var list = document.querySelector(".m_referenc ul");
    list.innerHTML = "";
    [[table.refs, "\u2190 "], [table.refsr, "\u2192 "]].forEach(function (side) {
      (side[0] || []).forEach(function (r) {
        var li = item(r.id, side[1] + r.cols);
        li.className = "objT";
        li.title = r.desc;
        li.addEventListener("click", function () { select(r.id); });
        list.appendChild(li);
      });
    });
  }

  function select(id) {
    var table = find(id);
    if (!table) return;
    document.querySelectorAll(".m_tables ul li").forEach(function (li) {
      li.classList.toggle("focused", li.dataset.id === id);
    });
    showReferences(table);
    showKeys(table);
  }

  function fill() {
    var list = document.querySelector(".m_tables ul");
    arr_tables.forEach(function (t) {
      var count = (t.refs || []).length + (t.refsr || []).length;
      var li = item(t.id, count ? String(count) : "");
      li.dataset.id = t.id;
      li.title = t.desc;
      li.addEventListener("click", function () { select(t.id); });
      list.appendChild(li);
    });
  }

  document.addEventListener("DOMContentLoaded", fill);
})();
