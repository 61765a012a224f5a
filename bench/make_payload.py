#!/usr/bin/env python3
"""Writes a synthetic payload of N pages for the generation benchmark.

Every page looks like a busy real one: about 30 fields that cover every field type
(with id generation, static and looked-up selections, text case, numbers, dates), a status
filter, list filters shown inline and in the overflow panel, a record lock, a detail section,
workflow actions and an export block. The payload is deterministic for a given N and passes
`validate` with no errors and no warnings, so the benchmark measures generation, not reports.

    python3 bench/make_payload.py N [out.json] [--plugin ID]
"""

import json
import sys

SUBJECTS = ["order", "invoice", "customer", "supplier", "product", "shipment", "ticket",
            "contract", "asset", "employee", "project", "payment", "receipt", "warehouse"]
BADGES = ["info", "primary", "success", "warning", "danger"]
STATUSES = ["draft", "submitted", "approved", "rejected", "closed"]


def api_source(resource):
    return {"type": "api", "resource": resource, "select": [f"{resource}_id", f"{resource}_name"]}


# A detail row's lookup is addressed by its url, not by a resource.
def detail_api_source(resource):
    return {"type": "api", "url": f"{resource}/lookup", "select": [f"{resource}_id", f"{resource}_name"]}


def static_options(prefix, count, with_badges):
    options = []
    for k in range(count):
        option = {"value": f"{prefix}_{k}", "text": f"{prefix.title()} {k} & <more>"}
        if with_badges:
            option["badge"] = BADGES[k % len(BADGES)]
        options.append(option)
    return options


def page_fields(pid, subject):
    """About 30 fields; each group of eight covers every type the validator knows."""
    fields = [
        {"name": f"{subject}_code", "label": f"{subject.title()} Code", "type": "text",
         "editorMode": "readonly", "inTable": True, "tableOrder": 1,
         "defaultValue": {"source": "idgen", "mode": "number", "resource": pid, "format": "yyyymm",
                          "prefix": subject[:3].upper(), "separator": "-", "numDigits": 5,
                          "reserve": True, "ttl": 300}},
        {"name": f"{subject}_name", "label": f"{subject.title()} Name", "type": "text",
         "required": True, "maxlength": 120, "inTable": True, "tableOrder": 2},
        {"name": "status", "label": "Status", "type": "select", "editorMode": "readonly",
         "defaultValue": "draft", "inTable": True, "tableOrder": 3,
         "dataSource": {"type": "static", "options": [
             {"value": s, "text": s.title(), "badge": BADGES[i % len(BADGES)]}
             for i, s in enumerate(STATUSES)]}},
        {"name": "tenant_id", "label": "Tenant", "type": "text", "editorMode": "hidden",
         "defaultValue": "default"},
    ]
    order = 4
    for g in range(4):
        in_table = g < 2
        group = [
            {"name": f"ref_text_{g}", "label": f"Reference {g}", "type": "text",
             "textCase": ["uppercase", "lowercase", "initcap", "uppercase"][g], "maxlength": 40,
             "required": g == 0},
            {"name": f"notes_{g}", "label": f"Notes {g}", "type": "textarea"},
            {"name": f"amount_{g}", "label": f"Amount {g}", "type": "number",
             "decimalPlaces": 2, "format": "currency" if g % 2 == 0 else "number"},
            {"name": f"due_date_{g}", "label": f"Due Date {g}", "type": "date",
             "defaultValue": "today" if g == 0 else None},
            {"name": f"start_time_{g}", "label": f"Start Time {g}", "type": "time"},
            {"name": f"stamped_at_{g}", "label": f"Stamped At {g}", "type": "timestamp",
             "editorMode": "readonly"},
            {"name": f"is_flagged_{g}", "label": f"Flagged {g}", "type": "checkbox",
             "defaultValue": g % 2 == 0},
            {"name": f"category_{g}", "label": f"Category {g}", "type": "select",
             "dataSource": {"type": "static", "options": static_options(f"cat{g}", 6, g % 2 == 0)}
             if g % 2 == 0 else api_source(f"category{g}")},
        ]
        for field in group:
            if field.get("defaultValue") is None:
                field.pop("defaultValue", None)
            if in_table and field["type"] in ("number", "date", "select", "checkbox"):
                field["inTable"] = True
                field["tableOrder"] = order
                order += 1
        fields.extend(group)
    return fields


def page(i, n):
    subject = SUBJECTS[i % len(SUBJECTS)]
    pid = f"{subject}s-{i:05d}"
    fields = page_fields(pid, subject)
    features = {
        "enableSearch": True,
        "duplicateAllowed": i % 2 == 0,
        "fieldLayout": "horizontal" if i % 3 == 0 else "vertical",
        "enableStatusFilter": True,
        "statusFilter": {"field": "status", "label": "Status", "width": "140px",
                         "options": [{"value": s, "text": s.title()} for s in STATUSES]},
        "enableDataFilter": True,
        "dataFilters": [
            {"name": "category_0", "label": "Category", "width": "160px",
             "dataSource": {"type": "static", "options": static_options("cat0", 6, False)}},
            {"name": "category_1", "label": "Category 1", "display": "inline",
             "dataSource": api_source("category1")},
            {"name": "due_date_0", "label": "Due", "display": "dropdown"},
            {"name": "ref_text_0", "label": "Reference"},
        ],
        "enableDistributedLock": True,
        "distributedLock": {"ttl": 90 + i % 400, "infoMessage": "Locked for {ttl} while you edit",
                            "detailLock": {"resource": f"{pid}-lines", "keyField": "line_id"}},
    }
    return {
        "pageId": pid,
        "pageTitle": f"{subject.title()}s {i}",
        "pageSubtitle": f"Everything about {subject}s, batch {i} of {n}",
        "pageIcon": "box",
        "pageGroup": [f"Area {i % 7}", f"Section {i % 3}"],
        "apiPath": pid,
        "primaryKey": f"{subject}_id",
        "displayField": f"{subject}_name",
        "features": features,
        "fields": fields,
        "details": [{
            "detailId": f"{subject}_lines",
            "label": "Lines",
            "primaryKey": "line_id",
            "foreignKey": f"{subject}_id",
            "apiPath": f"{pid}-lines",
            "fields": [
                {"name": "item_id", "label": "Item", "type": "select",
                 "dataSource": detail_api_source("items")},
                {"name": "description", "label": "Description", "type": "text"},
                {"name": "quantity", "label": "Quantity", "type": "number", "decimalPlaces": 0},
                {"name": "unit_price", "label": "Unit Price", "type": "number", "decimalPlaces": 2},
                {"name": "line_total", "label": "Line Total", "type": "number", "calculated": True,
                 "formula": "quantity * unit_price", "decimalPlaces": 2},
                {"name": "delivered_on", "label": "Delivered On", "type": "date"},
            ],
        }],
        "workflow": {"statusField": "status", "transitions": {
            "draft": ["submitted"], "submitted": ["approved", "rejected"], "rejected": ["draft"],
            "approved": ["closed"]}},
        "workflowActions": [
            {"actionId": "submitted", "label": "Submit", "icon": "send", "style": "primary",
             "api": {"endpoint": f"{pid}/submit", "payload": {"id": "$primaryKey"}}},
            {"actionId": "approved", "label": "Approve", "icon": "check", "style": "success",
             "confirm": {"title": "Approve?", "message": "This cannot be undone.",
                         "summary": [{"field": f"{subject}_code"}, {"field": "amount_0"}]},
             "api": {"endpoint": f"{pid}/approve"}},
            {"actionId": "rejected", "label": "Reject", "icon": "x", "style": "danger",
             "confirm": True, "api": {"payload": {"id": "$primaryKey", "status": "rejected"}}},
        ],
        "fieldStates": [{"when": {"status": ["approved", "closed"]}, "state": "readonly"}],
        "exportFeatures": {
            "filename": pid,
            "filters": [
                {"name": "status", "label": "Status", "type": "select", "operator": "eq",
                 "options": [{"value": s, "text": s.title()} for s in STATUSES]},
                {"name": "category_1", "label": "Category", "type": "select", "operator": "eq",
                 "dataSource": api_source("category1")},
                {"name": "due_date_0", "label": "Due from", "type": "date", "operator": "gte"},
            ],
            "defaultSort": {"field": "due_date_0", "direction": "desc"},
        },
    }


def payload(n, plugin):
    pages = [page(i, n) for i in range(n)]
    return {
        "appConfig": {"appName": f"Benchmark {n}", "appCode": f"bench-{n}", "plugin": plugin,
                      "apiBaseUrl": "http://localhost:3032/api/bench", "port": 8080,
                      "numberFormat": {"decimalPlaces": 2}},
        "pages": pages,
        "homepage": pages[0]["pageId"] if pages else None,
    }


def text(n, plugin):
    return json.dumps(payload(n, plugin), indent=2, ensure_ascii=False) + "\n"


def write(n, path, plugin="vanilla-js-basic"):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text(n, plugin))


def main(argv):
    args = [a for a in argv if not a.startswith("--plugin")]
    plugin = "vanilla-js-basic"
    for a in argv:
        if a.startswith("--plugin="):
            plugin = a.split("=", 1)[1]
    if not args:
        sys.exit(__doc__)
    n = int(args[0])
    if len(args) > 1:
        write(n, args[1], plugin)
    else:
        sys.stdout.write(text(n, plugin))


if __name__ == "__main__":
    main(sys.argv[1:])
