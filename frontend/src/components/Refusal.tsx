import { hrefOf, onLink } from "../router";

// A refusal in the service's words. A change the period lock refused says, after
// them, where a locked month is reopened.
export function Refusal({ sentence, locked = false }: { sentence: string; locked?: boolean }) {
  const route = { screen: "monthend" as const };
  return (
    <>
      <p class="refusal" role="alert">
        {sentence}
      </p>
      {locked && (
        <p class="muted" data-testid="locked-where">
          A locked month is reopened, with a reason, from its client's row on the{" "}
          <a href={hrefOf(route)} onClick={onLink(route)}>
            Month-end
          </a>{" "}
          screen.
        </p>
      )}
    </>
  );
}
