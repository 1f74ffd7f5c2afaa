import { useEffect, useRef, useState } from "preact/hooks";
import {
  chartFromQuickBooks,
  getChart,
  getClient,
  getClientCompanyFile,
  putClientCompanyFile,
  qbCompany,
  getRun,
  getRunClient,
  listRuns,
  qbBooksCheck,
  qbDryRun,
  qbPost,
  qbProof,
  qbStatus,
  sentenceOf,
} from "../api";
import {
  availableWords,
  canPost,
  cannotPostWords,
  checkedWords,
  groupProblems,
  isOtherFile,
  isOutOfReach,
  groupWords,
  heldInFile,
  idsOf,
  IDS_UNREAD,
  isClientsFile,
  knownFiles,
  needsAsking,
  NEW_DRY_RUN_FIRST,
  notClientsFileWords,
  otherCompanyWords,
  otherFileWords,
  PLAN_FROM_BEFORE,
  planFromBeforeOtherFile,
  planHeading,
  planStillFromBefore,
  planSummary,
  postingQuestion,
  proofFileWords,
  proofHeading,
  proofStatusWords,
  proposedAccount,
  proposedTaxCode,
  seeTaxCodes,
  taxCodesFor,
  type TaxCodesSeen,
  readDryRun,
  sameCompanyFile,
  sourceWords,
  stoppedPostWords,
  taxCodeWords,
  useFileQuestion,
  verbWords,
  wayOnWords,
  wentIn,
  withFile,
  wrongKindWords,
  type AccountsFrom,
  type AskedOfFile,
  type ChosenFile,
  type ClientFile,
  type InFile,
  type CompanyOpen,
  type KeptFile,
  type NotCurrent,
  type PostingAccount,
} from "../quickbooks";
import type { BooksCheck, Chart, QbCompany, QbDryRun, QbPosted, QbPosting, QbProof, QbStatus, RunResult, RunSummary } from "../types";
import { statementNames } from "../naming";
import { nameReference, referenceWords } from "../references";
import { hrefOf, onLink, type Route } from "../router";
import { useAction } from "../action";
import { Confirm } from "../components/Confirm";
import type { Desktop } from "../app";
import { optionsKey } from "../choices";
import { localTime } from "../words";
import { keepChoices, keptChoices } from "../postingchoices";

const FILES_KEY = "cobblewhistle.qb.company-files";

function storedFiles(): unknown {
  try {
    return JSON.parse(window.localStorage.getItem(FILES_KEY) ?? "[]");
  } catch {
    return [];
  }
}

// Said outside the window, where the service mounts no QuickBooks route to ask.
export const ONLY_IN_WINDOW =
  "QuickBooks Desktop is reached from the desktop window: open Sheafwright on the computer where QuickBooks is installed and post from there.";

export function QuickBooksScreen({ desktop }: { desktop: Desktop }) {
  if (desktop.quickbooks) return <Posting />;
  return (
    <section class="screen" data-testid="quickbooks">
      <h1>QuickBooks Desktop</h1>
      <div class="card">
        <p data-testid="qb-status">{desktop.quickbooks === null ? "Checking QuickBooks…" : desktop.said ?? ONLY_IN_WINDOW}</p>
      </div>
    </section>
  );
}

// A run as the list offers it: its first file and when it was read.
// The tax codes of the company files seen open in this window, kept across leaving the screen.
const taxCodesSeen: TaxCodesSeen = new Map();

const runChoice = (r: RunSummary) => `${r.first_file ?? r.run_id} · ${localTime(r.created_utc ?? r.created_at)}`;

function Posting() {
  // What the screen was left holding earlier in the session, put back once the run's
  // statement and the fields it was made from are on screen again.
  const [kept0] = useState(keptChoices);
  const restoring = useRef(kept0);
  // The run whose statements and client were last read in full.
  const [readRun, setReadRun] = useState<string | null>(null);
  const [status, setStatus] = useState<QbStatus | null>(null);
  const [runs, setRuns] = useState<RunSummary[]>([]);
  const [runId, setRunId] = useState(kept0?.runId ?? "");
  const [result, setResult] = useState<RunResult | null>(null);
  const [statements, setStatements] = useState<string[]>([]);
  const [statement, setStatement] = useState("");
  const [companyFile, setCompanyFile] = useState(kept0?.companyFile ?? "");
  const [account, setAccount] = useState(kept0?.account ?? "");
  const [taxCode, setTaxCode] = useState(kept0?.taxCode ?? "");
  const [override, setOverride] = useState(kept0?.override ?? false);
  const [allowExisting, setAllowExisting] = useState(kept0?.allowExisting ?? false);
  const [report, setReport] = useState<QbDryRun | null>(null);
  const [confirming, setConfirming] = useState(false);
  const [posted, setPosted] = useState<QbPosted | null>(null);
  // The plan a post was sent from, for what it put into the company file where it
  // stopped, and the ids the register read back gives its rows (null: not read).
  const [postedFrom, setPostedFrom] = useState<QbDryRun["transactions"]>([]);
  const [postedIds, setPostedIds] = useState<Map<string, string> | null>(null);
  // The ids the register gives the rows a dry run found already in the file.
  const [heldIds, setHeldIds] = useState<Map<string, string> | null>(null);
  // What a dry run or a proof did not do because QuickBooks had another file open than
  // the client's own; said of the file open as QuickBooks last named it.
  const [wrongFile, setWrongFile] = useState<AskedOfFile | null>(null);
  // Another company's books agreed to for the client are said once, beside the first
  // plan into them after the yes; the company it was said of, and that plan.
  const [noted, setNoted] = useState<string | null>(null);
  const [notedPlan, setNotedPlan] = useState<QbDryRun | null>(null);
  const [proof, setProof] = useState<QbProof | null>(null);
  const [check, setCheck] = useState<BooksCheck | null>(null);
  const [clientId, setClientId] = useState<string | null>(null);
  const [clientName, setClientName] = useState<string | null>(null);
  // The client's own company file, as the service keeps it; read at once by the
  // question's answer and the dry run that follows it, before a render.
  const [kept, setKeptState] = useState<KeptFile | null>(null);
  const keptRef = useRef<KeptFile | null>(null);
  const setKept = (file: KeptFile | null) => {
    keptRef.current = file;
    setKeptState(file);
  };
  // A file chosen for the client that is asked about first, and what follows a yes.
  const [asking, setAsking] = useState<{ chosen: ChosenFile; then: () => void } | null>(null);
  // When QuickBooks last answered which file it has open, or that it cannot be reached.
  const [checkedAt, setCheckedAt] = useState<string | null>(null);
  const [chart, setChart] = useState<Chart | null>(null);
  const [files, setFiles] = useState<string[]>(() => knownFiles(storedFiles()));
  const [imported, setImported] = useState<string | null>(null);
  // The file open in QuickBooks, read when it is reachable; or why it could not be.
  const [open, setOpen] = useState<QbCompany | null>(null);
  const [openSaid, setOpenSaid] = useState<string | null>(null);
  // Why QuickBooks cannot be reached, as it was last asked; null while it can. A plan
  // shown meanwhile is from before, and "Post…" says why instead of asking.
  const [outOfReach, setOutOfReach] = useState<string | null>(null);
  // The file QuickBooks said it has open, by whichever answer came last; null when not known.
  const [seen, setSeen] = useState<CompanyOpen | null>(null);
  // What made the plan on screen not current; it stays so until a new dry run.
  const [notCurrent, setNotCurrent] = useState<NotCurrent | null>(null);
  const [postTried, setPostTried] = useState(false);
  // The service's refusal of a confirmed post, said where it was asked for, and the file
  // QuickBooks had open then: once another is open, the refusal is from before.
  const [postRefused, setPostRefused] = useState<string | null>(null);
  const refusedUnder = useRef<CompanyOpen | null>(null);
  // The question closed unanswered gives the focus back to "Post…", shown again.
  const postButton = useRef<HTMLButtonElement>(null);
  const [refocusPost, setRefocusPost] = useState(false);
  useEffect(() => {
    if (!refocusPost || confirming) return;
    setRefocusPost(false);
    postButton.current?.focus();
  }, [refocusPost, confirming]);
  const notNow = () => {
    setConfirming(false);
    setRefocusPost(true);
  };

  // Asks QuickBooks afresh whether it answers and which file it has open; gives why it
  // cannot be reached, or null, with the file it has open. A file that cannot be opened
  // is as out of reach as QuickBooks itself: nothing could be posted to it.
  const probe = async (): Promise<{ out: string | null; company: CompanyOpen | null }> => {
    let answer: QbStatus;
    try {
      answer = await qbStatus();
    } catch (failure) {
      const said = sentenceOf(failure);
      setCheckedAt(new Date().toISOString());
      setRefusal(said);
      setOutOfReach(said);
      setSeen(null);
      return { out: said, company: null };
    }
    setStatus(answer);
    if (!answer.available) {
      setCheckedAt(new Date().toISOString());
      setOpen(null);
      setOutOfReach(answer.reason);
      setSeen(null);
      return { out: answer.reason, company: null };
    }
    try {
      const company = await qbCompany();
      setCheckedAt(new Date().toISOString());
      setOpen(company);
      setOpenSaid(null);
      setOutOfReach(null);
      setSeen({ name: company.name, file: company.file });
      return { out: null, company };
    } catch (failure) {
      const said = sentenceOf(failure);
      setCheckedAt(new Date().toISOString());
      setOpen(null);
      setOpenSaid(said);
      setSeen(null);
      const why = isOutOfReach(failure) ? said : null;
      setOutOfReach(why);
      return { out: why, company: null };
    }
  };
  // Every sentence that speaks of the file open is said afresh from the answer: a
  // post's refusal given while another file was open goes with it.
  const checkStatus = async () => {
    setStatus(null);
    setOpen(null);
    setOpenSaid(null);
    const answer = await probe();
    const before = refusedUnder.current;
    const same = answer.company !== null && before !== null && !isOtherFile(answer.company, before);
    if (!same) setPostRefused(null);
    return answer;
  };
  // A QuickBooks route's answer tells whether QuickBooks was reached.
  const reaching = async <T,>(call: Promise<T>): Promise<T> => {
    try {
      const answer = await call;
      setOutOfReach(null);
      return answer;
    } catch (failure) {
      if (isOutOfReach(failure)) setOutOfReach(sentenceOf(failure));
      throw failure;
    }
  };
  useEffect(() => {
    void checkStatus();
    listRuns()
      .then((list) => setRuns(list.runs.filter((r) => r.status === "done")))
      .catch((failure) => setRefusal(sentenceOf(failure)));
  }, []);
  useEffect(() => {
    setResult(null);
    setStatements([]);
    setStatement("");
    setClientId(null);
    setClientName(null);
    setKept(null);
    setAsking(null);
    setChart(null);
    setImported(null);
    if (!runId) return;
    // What was left on this run earlier in the session: its statement and the file typed.
    const left = restoring.current?.runId === runId ? restoring.current : null;
    // The accounts to post to come from the run's client's chart, once it holds the company file's.
    const clientRead = getRunClient(runId)
      .then(async (c) => {
        if (!c.client_id) return;
        // The client is taken with its name and the file it was posted to before, kept
        // by the service, so that no file is chosen for it before they are known.
        const [client, own] = await Promise.all([getClient(c.client_id), getClientCompanyFile(c.client_id)]);
        setClientId(c.client_id);
        setClientName(client.name);
        if (own.company_file) setKept({ file: own.company_file, name: own.company_name });
        // The file typed before leaving the screen stands over the one posted to before.
        const file = left?.companyFile || own.company_file;
        if (file) setCompanyFile(file);
        setChart(await getChart(c.client_id));
      })
      .catch((failure) => setRefusal(sentenceOf(failure)));
    const runRead = getRun(runId)
      .then((r) => {
        setResult(r);
        const refs = r.statements.map((s) => s.document_ref);
        setStatements(refs);
        const kept = left?.statement ?? "";
        setStatement(refs.includes(kept) ? kept : refs[0] ?? "");
      })
      .catch((failure) => setRefusal(sentenceOf(failure)));
    void Promise.all([clientRead, runRead]).then(() => setReadRun(runId));
  }, [runId]);

  // A plan holds only for what it was made from: a change asks for a new dry run, and
  // a refusal about the fields goes with them.
  useEffect(() => {
    setReport(null);
    setRefusal(null);
    setWrongFile(null);
    setConfirming(false);
    setPostTried(false);
    setPostRefused(null);
    setNotCurrent(null);
  }, [runId, statement, companyFile, account, taxCode, override, allowExisting]);
  // The last dry run and a post that stopped come back, once the run and its client are
  // read, with the fields they were made from; fields that no longer hold them, or another
  // run chosen meanwhile, leave them out.
  useEffect(() => {
    const left = restoring.current;
    if (left === null) return;
    if (left.runId !== runId) {
      restoring.current = null;
      return;
    }
    if (readRun !== runId) return;
    restoring.current = null;
    const same =
      statement === left.statement && companyFile === left.companyFile && account === left.account && taxCode === left.taxCode;
    if (!same) return;
    setReport(left.report);
    setHeldIds(left.heldIds);
    setPosted(left.posted);
    setPostedFrom(left.postedFrom);
    setPostedIds(left.postedIds);
  }, [runId, readRun, statement, companyFile, account, taxCode, override, allowExisting]);
  useEffect(() => {
    if (restoring.current !== null) return;
    keepChoices({ runId, statement, companyFile, account, taxCode, override, allowExisting, report, heldIds, posted, postedFrom, postedIds });
  }, [runId, statement, companyFile, account, taxCode, override, allowExisting, report, heldIds, posted, postedFrom, postedIds]);

  // Money out needs the file's non-taxable code, or QuickBooks may add tax on top
  // of the bank's amount; left empty, the dry run says so.
  const body = (): QbPosting => ({
    run_id: runId,
    statement,
    company_file: companyFile,
    posting_account: account,
    ...(taxCode.trim() ? { gross_tax_code: taxCode.trim() } : {}),
    // Both are the person's own decision, sent only when taken.
    ...(override ? { override: true } : {}),
    ...(allowExisting ? { allow_existing: true } : {}),
  });
  const { busy, refusal, setRefusal, act } = useAction();
  // The ids QuickBooks gave the statement's rows in the file, as its register reads
  // back; null where it cannot be read now.
  const readIds = async (): Promise<Map<string, string> | null> => {
    try {
      return idsOf(await qbProof({ run_id: runId, statements: [statement], company_file: companyFile, posting_account: account }));
    } catch {
      return null;
    }
  };
  const dryRun = () =>
    act(async () => {
      setPosted(null);
      setProof(null);
      setConfirming(false);
      setPostTried(false);
      setPostRefused(null);
      setWrongFile(null);
      const answer = await reaching(qbDryRun(body()));
      setSeen(answer.company);
      setCheckedAt(new Date().toISOString());
      setNotCurrent(null);
      // With the client's own file chosen, another file open makes no plan into it.
      const own = keptRef.current;
      const file = own && clientName ? { own, client: clientName } : null;
      if (file && sameCompanyFile(companyFile, file.own.file) && !isClientsFile(answer.company, file)) {
        setReport(null);
        setWrongFile("plan");
        return;
      }
      const reading = readDryRun(answer);
      setHeldIds(null);
      if (reading.held.size > 0 && !reading.allPosted) setHeldIds(await readIds());
      setReport(answer);
      if (!sameCompanyFile(answer.company.file, companyFile)) return;
      // The dry run names the file's company: one not agreed to for this client is
      // asked about before the file becomes the client's; the plan says so meanwhile.
      const chosen = { file: companyFile, name: answer.company.name };
      if (needsAsking(chosen, clientName, keptRef.current)) setAsking({ chosen, then: () => {} });
      else await keepFile(chosen);
    });
  // The company QuickBooks says a file holds, where it has that file open.
  const companyOf = (file: string): string | null => (seen && sameCompanyFile(seen.file, file) ? seen.name : null);
  // Choosing a file for the client: asked first where it is not the client's own
  // file or company; `then` follows at once where nothing needs asking.
  const settle = (file: string, then: () => void) => {
    const chosen = { file: file.trim(), name: companyOf(file) };
    if (needsAsking(chosen, clientName, keptRef.current)) setAsking({ chosen, then });
    else then();
  };
  // The client's own file is not asked about, whatever company QuickBooks has open at
  // its path: the dry run says so instead of planning into it.
  const askDryRun = () => {
    const own = keptRef.current;
    if (own && sameCompanyFile(own.file, companyFile)) void dryRun();
    else settle(companyFile, () => void dryRun());
  };
  // Yes: the file becomes the client's, with its company, and what was asked for
  // follows; a refusal to keep it is said, and nothing follows.
  const agree = async () => {
    const { chosen, then } = asking!;
    setAsking(null);
    setWrongFile(null);
    let taken = false;
    await act(async () => {
      await keepFile(chosen);
      setCompanyFile(chosen.file);
      taken = true;
    });
    if (taken) then();
  };
  // No: the client keeps its own file, and a plan made for the other goes with it.
  const disagree = () => {
    const { chosen } = asking!;
    setAsking(null);
    if (report && sameCompanyFile(report.company.file, chosen.file)) setReport(null);
    if (kept) setCompanyFile(kept.file);
  };
  const keepFile = async (chosen: ChosenFile) => {
    const { file } = chosen;
    if (clientId) {
      // A name not said this time is the one agreed to before for the same file.
      const own = keptRef.current;
      const name = chosen.name ?? (own && sameCompanyFile(own.file, file) ? own.name : null);
      const saved = await putClientCompanyFile(clientId, file, name);
      setKept({ file: saved.company_file, name: saved.company_name });
    }
    const next = withFile(files, file);
    setFiles(next);
    try {
      window.localStorage.setItem(FILES_KEY, JSON.stringify(next));
    } catch {
      // not kept; the list is offered again once a dry run reads the file
    }
  };
  const importChart = () =>
    act(async () => {
      setImported(null);
      const saved = await reaching(chartFromQuickBooks(clientId!, companyFile));
      // The chart and the account taken from it are one change, which the account of
      // the statement's kind is then proposed from.
      setChart(saved);
      const banks = saved.accounts.filter((a) => a.is_bank);
      setImported(
        `The chart of ${companyFile} is now this client's: ${saved.accounts.length} accounts, ${banks.length} of them bank or card accounts.`,
      );
      if (!banks.some((a) => a.name === account)) setAccount(banks[0]?.name ?? "");
      await keepFile({ file: companyFile, name: companyOf(companyFile) });
    });
  // Asked only while the plan's own file is open in QuickBooks, as it is asked again
  // here, and only of a plan that has stayed current since its dry run.
  const askToPost = () =>
    act(async () => {
      setPostTried(false);
      setPostRefused(null);
      const { out, company } = await probe();
      const elsewhere = company !== null && isOtherFile(company, report!.company);
      if (out !== null || elsewhere || notCurrent !== null) setPostTried(true);
      else setConfirming(true);
    });
  // A refusal is said where the post was asked for, and the plan is not offered again;
  // QuickBooks is asked which file it has open, for the plan to say so.
  const post = () =>
    act(async () => {
      setConfirming(false);
      try {
        const answer = await reaching(qbPost(body(), report!.token!));
        setPostedFrom(report!.transactions);
        setPostedIds(answer.stopped_at && answer.posted > 0 ? await readIds() : null);
        setPosted(answer);
        setReport(null);
      } catch (failure) {
        if (isOutOfReach(failure)) setPostTried(true);
        else setPostRefused(sentenceOf(failure));
        refusedUnder.current = (await probe()).company;
      }
    });
  // With the client's own file chosen, another file or another company open at its path
  // proves nothing of the client's books, as a dry run makes no plan: QuickBooks is asked
  // first which file it has open, and the proof's answer says whose register it read.
  // Another file chosen is asked about first.
  const proveNow = () =>
    act(async () => {
      setProof(null);
      setWrongFile(null);
      const own = keptRef.current;
      const file = own && clientName && sameCompanyFile(companyFile, own.file) ? { own, client: clientName } : null;
      if (file) {
        const { company } = await probe();
        if (company !== null && !isClientsFile(company, file)) {
          setWrongFile("proof");
          return;
        }
      }
      const answer = await reaching(qbProof({ run_id: runId, statements: [statement], company_file: companyFile, posting_account: account }));
      if (answer.company) {
        setSeen(answer.company);
        setCheckedAt(new Date().toISOString());
      }
      if (file && answer.company && !isClientsFile(answer.company, file)) {
        setWrongFile("proof");
        return;
      }
      setProof(answer);
    });
  const prove = () => {
    const own = keptRef.current;
    if (own && sameCompanyFile(own.file, companyFile)) void proveNow();
    else settle(companyFile, () => void proveNow());
  };
  const checkBooks = () =>
    act(async () => {
      setCheck(await reaching(qbBooksCheck({ run_id: runId, statement, company_file: companyFile, posting_account: account })));
    });
  const ready = runId && statement && companyFile.length >= 3 && account;
  const banks = chart?.accounts.filter((a) => a.is_bank) ?? [];
  const chosen = result?.statements.find((s) => s.document_ref === statement);
  const names = result ? statementNames(result) : new Map<string, string>();
  const statementName = names.get(statement) ?? statement;
  // The accounts the file open holds stand in while the client's chart has none.
  const openIsChosen = open !== null && sameCompanyFile(open.file, companyFile);
  const accountsFrom: AccountsFrom = banks.length > 0 ? "chart" : "company";
  const postable: PostingAccount[] = banks.length > 0 ? banks : openIsChosen ? open!.accounts : [];
  seeTaxCodes(taxCodesSeen, open);
  const taxCodes = taxCodesFor(taxCodesSeen, open, companyFile);
  // The account of the statement's kind, and the file's one non-taxable code, proposed.
  useEffect(() => {
    const proposed = proposedAccount(postable, chosen?.document_kind, account);
    if (proposed !== account) setAccount(proposed);
  }, [statement, chart, open, companyFile, result]);
  useEffect(() => {
    const proposed = proposedTaxCode(taxCodes, taxCode);
    if (proposed !== taxCode) setTaxCode(proposed);
  }, [open, companyFile]);
  const wrongKind = wrongKindWords(postable, chosen?.document_kind, account, accountsFrom);
  const named = (ref: string) => (result ? referenceWords(nameReference(ref, result, names)) : ref);
  const reading = report ? readDryRun(report) : null;
  const clientFile: ClientFile | null = kept && clientName ? { own: kept, client: clientName } : null;
  // Said of the file QuickBooks last named; gone once the client's own is open, or while
  // what is open is not known.
  const wrongFileSaid =
    wrongFile !== null && clientFile !== null && seen !== null && !isClientsFile(seen, clientFile)
      ? notClientsFileWords(seen, clientFile, wrongFile)
      : null;
  // A plan into another company's file than the client's says so under its heading:
  // in red until it is agreed to for the client, then once, as a note.
  const otherCompany = report ? otherCompanyWords(report.company, clientName) : null;
  const agreed =
    report !== null && kept !== null && sameCompanyFile(kept.file, report.company.file) && kept.name === report.company.name;
  useEffect(() => {
    if (report && otherCompany && agreed && noted !== report.company.name) {
      setNoted(report.company.name);
      setNotedPlan(report);
    }
  }, [report, otherCompany, agreed]);
  // QuickBooks answers, but a file it cannot give says so in place of "available", and
  // another file open than the plan's is named there, as QuickBooks last said it.
  const checking = status === null || (status.available && openSaid === null && open === null);
  const statusWords = checking
    ? "Checking QuickBooks…"
    : !status!.available
      ? status!.reason
      : openSaid ?? availableWords(seen ?? open!, report?.company ?? null, companyFile, clientFile);
  // The file QuickBooks has open, when it is not the one chosen, or another company at
  // the client's own file's path: offered, never taken unasked.
  const openCompany = seen;
  const otherAtOwnPath =
    openCompany !== null && clientFile !== null && sameCompanyFile(clientFile.own.file, companyFile) && !isClientsFile(openCompany, clientFile);
  const openFile =
    openCompany && openCompany.file && (!sameCompanyFile(openCompany.file, companyFile) || otherAtOwnPath) ? openCompany.file : null;
  // Another file open is the plan's file out of reach: the plan is from before.
  const otherOpen = report !== null && seen !== null && isOtherFile(seen, report.company);
  const planOut = report === null ? null : outOfReach ?? (otherOpen ? otherFileWords(seen!, report.company) : null);
  useEffect(() => {
    if (report && planOut !== null) setNotCurrent(outOfReach !== null ? "reach" : "file");
  }, [report, planOut]);
  const fromBefore =
    report === null
      ? null
      : outOfReach !== null
        ? PLAN_FROM_BEFORE
        : otherOpen
          ? planFromBeforeOtherFile(report.company)
          : notCurrent !== null
            ? planStillFromBefore(notCurrent)
            : null;
  // Said under "Post…" once pressed: why it cannot post now, or that a new dry run comes first.
  const postSaid =
    postRefused ?? (!postTried ? null : planOut !== null ? cannotPostWords(planOut) : notCurrent !== null ? NEW_DRY_RUN_FIRST : null);
  // Under "Post…", which may sit at the window's foot: brought into view, again when
  // the plan's note above it comes or goes.
  const cannotPost = useRef<HTMLParagraphElement>(null);
  useEffect(() => {
    if (postSaid !== null) cannotPost.current?.scrollIntoView({ block: "nearest" });
  }, [postSaid, fromBefore]);

  return (
    <section class="screen" data-testid="quickbooks">
      <h1>QuickBooks Desktop</h1>
      <div class="card">
        {/* As of its last answer: a status left on screen says how old it is. */}
        <p>
          <span data-testid="qb-status">{statusWords}</span>
          {!checking && checkedAt !== null && (
            <>
              {" "}
              <span class="muted nowrap" data-testid="qb-checked">
                {checkedWords(checkedAt)}
              </span>
            </>
          )}
        </p>
        <button class="quiet" onClick={() => void checkStatus()}>
          Check again
        </button>
      </div>
      <div class="card">
        <div class="qb-form">
          <label>
            Run
            <select key={optionsKey(runs.map(runChoice))} aria-label="Run to post" value={runId} onChange={(e) => setRunId((e.currentTarget as HTMLSelectElement).value)}>
              <option value="">Choose a run…</option>
              {runs.map((r) => (
                <option value={r.run_id}>{runChoice(r)}</option>
              ))}
            </select>
          </label>
          <label>
            Statement
            <select key={optionsKey(statements.map((s) => names.get(s) ?? s))} aria-label="Statement to post" value={statement} onChange={(e) => setStatement((e.currentTarget as HTMLSelectElement).value)}>
              {statements.map((s) => (
                <option value={s}>{names.get(s) ?? s}</option>
              ))}
            </select>
          </label>
          <label>
            Company file
            <input
              aria-label="Company file"
              list="qb-company-files"
              maxLength={400}
              value={companyFile}
              onInput={(e) => setCompanyFile((e.currentTarget as HTMLInputElement).value)}
            />
            <datalist id="qb-company-files">
              {files.map((f) => (
                <option value={f} />
              ))}
            </datalist>
          </label>
          <label>
            Bank or card account in QuickBooks
            {banks.length > 0 ? (
              <select key={optionsKey(banks.map((a) => a.head))} aria-label="Posting account" value={account} onChange={(e) => setAccount((e.currentTarget as HTMLSelectElement).value)}>
                <option value="">Choose an account…</option>
                {banks.map((a) => (
                  <option value={a.name}>{a.head}</option>
                ))}
              </select>
            ) : postable.length > 0 ? (
              <select key={optionsKey(postable.map((a) => a.name))} aria-label="Posting account" value={account} onChange={(e) => setAccount((e.currentTarget as HTMLSelectElement).value)}>
                <option value="">Choose an account…</option>
                {postable.map((a) => (
                  <option value={a.name}>{a.name}</option>
                ))}
              </select>
            ) : (
              <input aria-label="Posting account" maxLength={159} value={account} onInput={(e) => setAccount((e.currentTarget as HTMLInputElement).value)} />
            )}
          </label>
          <label>
            Non-taxable sales tax code
            {taxCodes.length > 0 ? (
              <select key={optionsKey(taxCodes.map(taxCodeWords))} aria-label="Non-taxable tax code" value={taxCode} onChange={(e) => setTaxCode((e.currentTarget as HTMLSelectElement).value)}>
                <option value="">None</option>
                {taxCodes.map((c) => (
                  <option value={c.name}>{taxCodeWords(c)}</option>
                ))}
              </select>
            ) : (
              <input aria-label="Non-taxable tax code" maxLength={31} value={taxCode} onInput={(e) => setTaxCode((e.currentTarget as HTMLInputElement).value)} />
            )}
          </label>
          <label class="choice">
            <input type="checkbox" checked={override} onChange={(e) => setOverride((e.currentTarget as HTMLInputElement).checked)} />
            Post although the statement is not clean (every memo says so)
          </label>
          <label class="choice">
            <input type="checkbox" checked={allowExisting} onChange={(e) => setAllowExisting((e.currentTarget as HTMLInputElement).checked)} />
            Post although the books hold other transactions in its period
          </label>
        </div>
        <p class="muted" data-testid="qb-chart">
          {!runId
            ? "Choose a run; its client's chart gives the accounts to post to."
            : clientId === null
              ? "This run has no client yet: choose one on its Coding tab to import the company file's chart and pick its accounts."
              : banks.length > 0
                ? `The accounts are those of this client's chart (${chart?.source === "qbxml" ? "read from QuickBooks" : "not read from QuickBooks"}).`
                : postable.length > 0
                  ? "The accounts are the bank and card accounts of the file open in QuickBooks; this client's chart holds none yet."
                  : "This client's chart holds no bank or card account yet: import the company file's chart to pick from its accounts."}
        </p>
        {imported && (
          <p class="ok" data-testid="qb-imported">
            {imported}
          </p>
        )}
        {wrongKind && (
          <p class="refusal" data-testid="qb-wrong-kind">
            {wrongKind}
          </p>
        )}
        {openFile && (
          <p data-testid="qb-open-file">
            QuickBooks has {openCompany!.name || "another file"} open: {openFile}.{" "}
            <button class="quiet" onClick={() => settle(openFile, () => setCompanyFile(openFile))}>
              Use the open file
            </button>
          </p>
        )}
        {asking && clientName && (
          <Confirm onCancel={disagree} label="Confirm the company file" question={useFileQuestion(asking.chosen, clientName, kept)}>
            <button class="primary" disabled={busy} onClick={() => void agree()}>
              Use this file
            </button>
            <button onClick={disagree}>{kept ? "Keep its file" : "Not now"}</button>
          </Confirm>
        )}
        <button disabled={busy || !clientId || companyFile.length < 3} onClick={() => settle(companyFile, () => void importChart())}>
          Import the chart from QuickBooks
        </button>{" "}
        <button class="primary" disabled={busy || !ready} onClick={askDryRun}>
          Dry run
        </button>{" "}
        <button disabled={busy || !ready} onClick={prove}>
          Prove against the register
        </button>{" "}
        <button disabled={busy || !ready} onClick={checkBooks}>
          Check the books
        </button>
        {refusal && (
          <p class="refusal" role="alert" data-testid="qb-refusal">
            {refusal}
          </p>
        )}
        {wrongFileSaid && (
          <p class="refusal" role="alert" data-testid="qb-wrong-file">
            {wrongFileSaid}
          </p>
        )}
      </div>
      {report && (
        <div class="card" data-testid="qb-dryrun">
          <h2>{planHeading(report.company, clientName)}</h2>
          {otherCompany !== null && (!agreed || notedPlan === report) && (
            <p class={agreed ? "muted" : "refusal"} data-testid="qb-other-company">
              {otherCompany}
            </p>
          )}
          {fromBefore !== null && (
            <p class="refusal" data-testid="qb-plan-from-before">
              {fromBefore}
            </p>
          )}
          <p data-testid="qb-summary">{planSummary(report)}</p>
          {reading!.heldWords && (
            <p class={reading!.allPosted && reading!.others.length === 0 ? "ok" : ""} data-testid="qb-held">
              {reading!.heldWords}
            </p>
          )}
          {reading!.said && (
            <p class="muted" data-testid="qb-held-said">
              {reading!.said}
            </p>
          )}
          {reading!.held.size > 0 && !reading!.allPosted && (
            <InFileList rows={heldInFile(report, reading!.held, heldIds)} idsRead={heldIds !== null} runId={runId} result={result} names={names} />
          )}
          {reading!.others.length > 0 && (
            <ul class="refusal" data-testid="qb-problems">
              {groupProblems(reading!.others).map((g) => (
                <li data-reason={g.problem.reason}>{groupWords(g, named)}</li>
              ))}
            </ul>
          )}
          {report.overlap && !reading!.heldWords && (
            <p class="muted">
              Already in the register: {report.overlap.status.replace(/_/g, " ")}, {report.overlap.in_period} in the period.
            </p>
          )}
          <table class="table" data-testid="qb-plan">
            <thead>
              <tr>
                <th>Row</th>
                <th>Date</th>
                <th>As</th>
                <th>Account</th>
                <th class="num">Amount</th>
                <th>Memo</th>
                <th>In the company file</th>
              </tr>
            </thead>
            <tbody>
              {report.transactions.map((t) => (
                <tr data-source={t.source}>
                  <td class="nowrap">
                    <RowLink runId={runId} result={result} names={names} source={t.source} />
                  </td>
                  <td class="nowrap">{t.date}</td>
                  <td>{verbWords(t.verb)}</td>
                  <td>{t.account ?? ""}</td>
                  <td class="num">{t.amount}</td>
                  <td>{t.memo}</td>
                  <td>{reading!.held.has(t.source) ? "already there" : ""}</td>
                </tr>
              ))}
            </tbody>
          </table>
          {canPost(report) && !confirming && postRefused === null && (
            <button class="primary" ref={postButton} disabled={busy} onClick={askToPost}>
              Post…
            </button>
          )}
          {postSaid !== null && (
            <p class="refusal" role="alert" data-testid="qb-cannot-post" ref={cannotPost}>
              {postSaid}
            </p>
          )}
          {confirming && (
            <Confirm onCancel={notNow} label="Confirm posting" question={postingQuestion(report, statementName, clientName)}>
              <button class="danger" disabled={busy} onClick={post}>
                Post to QuickBooks
              </button>
              <button onClick={notNow}>Not now</button>
            </Confirm>
          )}
        </div>
      )}
      {posted && (
        <div class="card" data-testid="qb-posted">
          {/* A post that stopped is said as one refusal, what it put in the file part of it. */}
          {posted.stopped_at ? (
            <p class="refusal">{stoppedPostWords(sourceWords(posted.stopped_at.source, named), posted.stopped_at.status, posted.posted)}</p>
          ) : (
            <p class="ok">
              {posted.posted} {posted.posted === 1 ? "transaction is" : "transactions are"} now in the company file.
            </p>
          )}
          {posted.stopped_at && posted.posted > 0 && (
            <InFileList rows={wentIn(postedFrom, posted, postedIds)} idsRead={postedIds !== null} runId={runId} result={result} names={names} />
          )}
        </div>
      )}
      {proof && (
        <div class="card" data-testid="qb-proof">
          <h2>{proofHeading(proof)}</h2>
          {proof.company && <p data-testid="qb-proof-file">{proofFileWords(proof.company, clientName)}</p>}
          <p>
            {Object.entries(proof.counts)
              .map(([k, n]) => `${k.replace(/_/g, " ")}: ${n}`)
              .join(" · ")}
            {proof.books_only.length > 0 ? ` · only in the books: ${proof.books_only.length}` : ""}
          </p>
          <table class="table">
            <thead>
              <tr>
                <th>Row</th>
                <th>Status</th>
                <th>Transaction</th>
              </tr>
            </thead>
            <tbody>
              {proof.lines.map((l) => (
                <tr data-source={l.source}>
                  <td class="nowrap">
                    <RowLink runId={runId} result={result} names={names} source={l.source} />
                  </td>
                  <td>{proofStatusWords(l.status)}</td>
                  <td>{l.txn_id ?? ""}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      {check && <BooksCheckView check={check} named={named} />}
    </section>
  );
}

// The transactions of a statement that are in the company file, each with the id
// QuickBooks gave it, and the one way on: take them out, then post the whole statement.
function InFileList(props: { rows: InFile[]; idsRead: boolean; runId: string; result: RunResult | null; names: Map<string, string> }) {
  const { rows, idsRead, runId, result, names } = props;
  return (
    <div data-testid="qb-in-file">
      <table class="table">
        <thead>
          <tr>
            <th>Row</th>
            <th>Date</th>
            <th>Description</th>
            <th class="num">Amount</th>
            <th>QuickBooks id</th>
          </tr>
        </thead>
        <tbody>
          {rows.map(({ txn, txnId }) => (
            <tr data-source={txn.source}>
              <td class="nowrap">
                <RowLink runId={runId} result={result} names={names} source={txn.source} />
              </td>
              <td class="nowrap">{txn.date}</td>
              <td>{txn.memo}</td>
              <td class="num">{txn.amount}</td>
              <td class="nowrap">{txnId ?? ""}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {!idsRead && <p class="muted">{IDS_UNREAD}</p>}
      <p data-testid="qb-way-on">{wayOnWords(rows.length)}</p>
    </div>
  );
}

// The books check: the balances compared, then every item in its bucket.
function BooksCheckView({ check, named }: { check: BooksCheck; named: (ref: string) => string }) {
  const buckets = [...new Set(check.items.map((i) => i.bucket))];
  return (
    <div class="card" data-testid="qb-books-check" data-status={check.status}>
      <h2>Books check: {check.status.replace(/_/g, " ")}</h2>
      {check.sentence && <p>{check.sentence}</p>}
      {Object.entries(check.counts).map(([side, byBucket]) => (
        <p class="muted" data-side={side}>
          {side === "statement" ? "Statement" : "Books"}:{" "}
          {Object.entries(byBucket)
            .map(([k, n]) => `${k.replace(/_/g, " ")} ${n}`)
            .join(" · ")}
        </p>
      ))}
      {check.outside_period > 0 && <p class="muted">Outside the period: {check.outside_period}</p>}
      {check.balances.length > 0 && (
        <table class="table">
          <thead>
            <tr>
              <th>Balance</th>
              <th class="num">Printed</th>
              <th class="num">In the books</th>
              <th class="num">Difference</th>
              <th>Status</th>
            </tr>
          </thead>
          <tbody>
            {check.balances.map((b) => (
              <tr>
                <td>{b.name.replace(/_/g, " ")}</td>
                <td class="num">{b.printed ?? ""}</td>
                <td class="num">{b.ledger ?? ""}</td>
                <td class="num">{b.difference ?? ""}</td>
                <td>{b.status.replace(/_/g, " ")}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {buckets.map((bucket) => (
        <div data-bucket={bucket}>
          <h3>{bucket.replace(/_/g, " ")}</h3>
          <ul>
            {check.items
              .filter((i) => i.bucket === bucket)
              .map((i) => (
                <li>
                  {i.side === "statement" ? "Statement" : "Books"} {i.side === "statement" ? named(i.ref) : i.ref} · {i.date ?? "no date"} · {i.amount}
                  {i.reason_sentence ? ` — ${i.reason_sentence}` : ""}
                </li>
              ))}
          </ul>
        </div>
      ))}
    </div>
  );
}

// A plan's or proof's row named by its place in the statement, linked to it there;
// a source that names no row is shown as it came.
function RowLink({ runId, result, names, source }: { runId: string; result: RunResult | null; names: Map<string, string>; source: string }) {
  const ref = result ? nameReference(source, result, names) : null;
  if (!ref || ref.row === null || ref.statement === null) return <span>{source}</span>;
  // The table beside it gives the row's date, amount and memo.
  const route: Route = { screen: "run", runId, statement: ref.statement, row: ref.row };
  return (
    <a href={hrefOf(route)} onClick={onLink(route)} title={referenceWords(ref)} data-ref={source}>
      Row {ref.row + 1}
    </a>
  );
}
